/*
 * Signs an e-mail address up to a mailing list over HTTPS. Subscribe normalises and checks the
 * address, BuildWWW makes the request from the settings that Awake loaded, and SendToMailingList
 * waits for the answer. A failed Add is followed by a Check of the same address, so someone who is
 * already subscribed still ends in success. _busy stays set from the first request to the final
 * result, which is told through _subscribeSuccess or _subscribeError.
 */
#include "front_end/mailing_list.h"

#include <algorithm>
#include <cstdlib>

#include "platform/services/email_address.h"
#include "platform/services/files.h"
#include "platform/services/json_record.h"
#include "platform/services/md5.h"
#include "platform/ui/input_field.h"

namespace game {

using namespace platform;

namespace {

const char* const InvalidKey = "MailingList — Invalid API Key format";
constexpr float WarnSeconds = 2;

bool IsLowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsAlnum(char c) { return IsLowerAlnum(c) || (c >= 'A' && c <= 'Z'); }

// An empty text fails, so callers need no separate test for a missing setting.
bool AllOf(std::string_view s, bool (*ok)(char)) { return !s.empty() && std::all_of(s.begin(), s.end(), ok); }

// Host labels of letters, digits and inner hyphens, then an optional port.
bool IsDomain(std::string_view domain) {
    std::string_view host = domain;
    if (std::size_t colon = domain.find(':'); colon != std::string_view::npos) {
        std::string_view port = domain.substr(colon + 1);
        // An empty port fails in AllOf, and so does a second colon, since the port is everything
        // after the first one.
        if (port.size() > 5 || !AllOf(port, [](char c) { return c >= '0' && c <= '9'; })) return false;
        host = domain.substr(0, colon);
    }
    // 253 characters for a host and 63 for a label are the DNS limits.
    if (host.empty() || host.size() > 253) return false;
    std::size_t start = 0;
    // The comparison includes the end so that a trailing dot gets one more round, in which the
    // empty label is refused.
    while (start <= host.size()) {
        std::size_t dot = host.find('.', start);
        std::string_view label = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        if (!AllOf(label, [](char c) { return IsAlnum(c) || c == '-'; })) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
    return false;
}

// Changes ASCII letters only, whatever the locale; bytes of other characters stay as they are.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// Empty parts are kept, so n marks always give n + 1 parts: "abc-x1" gives two, "a-b-c" three, and
// an empty text one empty part.
std::vector<std::string> SplitAt(std::string_view text, char mark) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(mark, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// An answer that is not a JSON object, or has no text status, counts as not subscribed.
bool IsSubscribedMember(std::string_view answer) {
    std::optional<OrderedJson> member = ParseJson(answer);
    if (!member || !member->is_object()) return false;
    auto status = member->find("status");
    return status != member->end() && status->is_string() && status->get<std::string>() == "subscribed";
}

std::string Environment(const char* name) {
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    // Unset and empty thus look the same to Load.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

// Environment variables win over the file, which only fills the fields they left empty. A missing
// or unreadable file is no failure: the settings come back as far as they are known, and BuildWWW
// judges them later.
MailingListSettings MailingListSettings::Load(Engine& engine) {
    MailingListSettings settings;
    settings.apiKey = Environment("DEZ_MAILING_LIST_API_KEY");
    settings.listId = Environment("DEZ_MAILING_LIST_ID");
    settings.apiDomain = Environment("DEZ_MAILING_LIST_API_DOMAIN");
    Files& files = Files::Of(engine);
    if (!files.Exists(FileName)) return settings;
    std::optional<std::string> text = files.ReadAllText(FileName, nullptr, 64u << 10);
    std::optional<OrderedJson> json = text ? ParseJson(*text) : std::nullopt;
    if (!json || !json->is_object()) {
        engine.GetLog().Info(std::string("MailingList — ") + FileName + " could not be read");
        return settings;
    }
    auto fill = [&](std::string& field, const char* key) {
        auto it = json->find(key);
        // A key that is missing or does not hold text leaves the field as it was.
        if (field.empty() && it != json->end() && it->is_string()) field = it->get<std::string>();
    };
    fill(settings.apiKey, "api_key");
    fill(settings.listId, "list_id");
    fill(settings.apiDomain, "api_domain");
    return settings;
}

void MailingList::Awake() {
    MailingListSettings settings = MailingListSettings::Load(GetEngine());
    _apiKey = std::move(settings.apiKey);
    _listId = std::move(settings.listId);
    _apiDomain = std::move(settings.apiDomain);
}

void MailingList::Subscribe() {
    InputField* field = GetObject().GetComponentInChildren<InputField>();
    if (!field) {
        GetLog().Error("MailingList on \"" + GetObject().Name() + "\": no text input found on its object");
        return;
    }
    // Only this entry tests _busy. The overload below must stay callable while it is set, because
    // SendToMailingList uses it for the follow-up check.
    if (_busy) {
        GetLog().Info("MailingList — a subscription is already on its way");
        return;
    }
    Subscribe(field->GetText(), MailingListMode::Add);
}

// Lower-casing comes first because the hash in the Check request depends on the exact spelling:
// "Ann@" and "ann@" would give different hashes.
void MailingList::Subscribe(std::string email, MailingListMode mode) {
    // 1. one spelling of the address for the check, the request and its hash
    email = Lower(std::move(email));
    // 2. the address
    if (!IsValidEmail(email)) {
        GetLog().Info("MailingList — Invalid email");
        Fail();
        return;
    }
    // 3. the request
    std::optional<HttpRequestOptions> request = BuildWWW(email, mode);
    if (!request) {
        Fail();
        return;
    }
    // 4. away
    _busy = true;
    // The first value is capped: a RequestTimeout of 30 gives 15000 and 30000, while 10 gives
    // 10000 for both.
    request->Timeouts(static_cast<long>(std::min(RequestTimeout, 15.0f) * 1000),
                      static_cast<long>(RequestTimeout * 1000));
    // The address can be moved away here because BuildWWW has already put it, or its hash, into
    // the request.
    StartRoutine(SendToMailingList(Http::Of(GetEngine()).Send(std::move(*request)), mode, std::move(email)));
}

void MailingList::Fail() {
    // Cleared before the handlers run, so that one of them may start a new subscription at once.
    _busy = false;
    _subscribeError.Invoke();
    StartRoutine(Warn(WarnSeconds));
}

Routine MailingList::Warn(float duration) {
    if (Object* warning = Warning.Get()) warning->SetActive(true);
    co_await Wait(duration);
    // The reference is looked up again because the warning object may have been destroyed during
    // the wait.
    if (Object* warning = Warning.Get()) warning->SetActive(false);
}

bool MailingList::IsValidEmail(std::string_view email) { return !email.empty() && IsValidEmailAddress(email); }

std::string MailingList::Md5Sum(std::string_view strToEncrypt) { return Md5Hex(strToEncrypt); }

// The host begins with the part of the API key after its hyphen: a key of the form "abc-x1" leads
// to a host starting with x1.
std::string MailingList::MembersUrl(std::string_view dataCentre) const {
    return "https://" + std::string(dataCentre) + "." + _apiDomain + "/3.0/lists/" + _listId + "/members";
}

std::optional<HttpRequestOptions> MailingList::BuildWWW(const std::string& email, MailingListMode mode) {
    // Only checked settings reach the URL; the address goes in only as JSON or as its hash.
    std::vector<std::string> parts = SplitAt(_apiKey, '-');
    // The key must hold exactly one hyphen. The size test has to stand first, since parts[1] does
    // not exist for a key without one.
    if (parts.size() != 2 || !AllOf(parts[1], IsLowerAlnum) || !AllOf(_listId, IsAlnum) || !IsDomain(_apiDomain)) {
        GetLog().Error(InvalidKey);
        // The hint appears only if a setting is empty; one that is filled in but malformed gets
        // just the error above.
        if (_apiKey.empty() || _listId.empty() || _apiDomain.empty())
            GetLog().Info("MailingList — the API key, list id and API domain are settings (DEZ_MAILING_LIST_API_KEY, "
                          "DEZ_MAILING_LIST_ID, DEZ_MAILING_LIST_API_DOMAIN or " +
                          std::string(MailingListSettings::FileName) + " in the data folder)");
        return std::nullopt;
    }
    const std::string members = MembersUrl(parts[1]);
    if (mode == MailingListMode::Check) {
        // The log shows a placeholder where the request carries the hash of the address.
        GetLog().Info("Check URL is " + members + "/<member hash>");
        return HttpRequestOptions::Make("GET", members + "/" + Md5Sum(email)).Header("Authorization", "apikey " + _apiKey);
    }
    GetLog().Info("Add URL is " + members);
    OrderedJson body = OrderedJson::object();
    body["email_address"] = email;
    body["status"] = "subscribed";
    // The dump arguments ask for compact JSON with every non-ASCII character escaped, so the body
    // is plain ASCII.
    return HttpRequestOptions::Make("POST", members)
        .Header("Authorization", "apikey " + _apiKey)
        .Header("Content-Type", "application/json")
        .Body(body.dump(-1, ' ', true));
}

// The parameters are taken by value so that they live in the coroutine's frame across the wait;
// references to Subscribe's locals would dangle by then.
Routine MailingList::SendToMailingList(HttpRequest request, MailingListMode mode, std::string email) {
    co_await request.Finished();
    std::string error = request.Error();
    // A found member is on the list only when subscribed (not pending or unsubscribed).
    if (error.empty() && mode == MailingListMode::Check && !IsSubscribedMember(request.Text()))
        error = "the member is not subscribed";
    if (error.empty()) {
        GetLog().Info("MailingList — Subscribe success");
        _busy = false;
        _subscribeSuccess.Invoke();
        co_return;
    }
    GetLog().Info("MailingList — Subscribe error: " + error);
    if (mode == MailingListMode::Add) {
        // _busy is still set, so no button press slips in between the two requests. Only Add leads
        // to a follow-up, so a sign-up sends at most two requests before it ends in success or in
        // Fail.
        Subscribe(std::move(email), MailingListMode::Check);
        co_return;
    }
    Fail();
}

}  // namespace game
