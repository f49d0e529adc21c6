/*
 * Runs the mailing list form against a local HTTPS server and checks what is sent, logged and
 * shown. A test sets the service's answers, builds the form with its settings, presses subscribe
 * and steps frames until a result arrives. An address goes out as one add request; if that fails,
 * one check request decides between success and error. Bad addresses and bad settings must end in
 * an error before a request starts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "content/scenes/mailing_list_form.h"
#include "front_end/mailing_list.h"
#include "front_end/menu_controller.h"
#include "platform/input/input_manager.h"
#include "platform/services/files.h"
#include "platform/services/md5.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scene_fade.h"
#include "support/fake_https_server.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::FakeHttpsRequest;
using testing_support::FakeHttpsServer;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// The part after the dash becomes the first label of the host, as in us1.localhost.
const char* const Key = "0123abcd4567-us1";
const char* const ListId = "abc123";
const char* const InvalidKey = "MailingList — Invalid API Key format";

// The form on a canvas, its settings in a config file of its data folder; the service is
// a fake on the loopback address (or none, for the cases that must send nothing).
struct Form {
    std::unique_ptr<Engine> engine = MakeEngine();
    MailingList* list = nullptr;
    InputField* field = nullptr;
    int successes = 0, errors = 0;

    // The environment is cleared first because it would win over the file. The file and the
    // server's certificate are in place before the scene loads. Empty settings write no file,
    // which serves as the case of missing settings. The scene function and the listeners keep this
    // object's address, so a Form must not be moved.
    explicit Form(const std::string& settingsJson, const FakeHttpsServer* server = nullptr) {
        for (const char* name : {"DEZ_MAILING_LIST_API_KEY", "DEZ_MAILING_LIST_ID", "DEZ_MAILING_LIST_API_DOMAIN"})
            ::unsetenv(name);
        if (!settingsJson.empty()) Files::Of(*engine).WriteAllText(MailingListSettings::FileName, settingsJson);
        if (server) Http::Of(*engine).SetCaBundle(server->CaFile());
        engine->RegisterScene("Form", [this](Engine& e) {
            Object& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            list = &AddMailingListForm(e, canvas, {0, 0});
        });
        engine->LoadScene("Form");
        field = list->GetObject().GetComponentInChildren<InputField>();
        list->_subscribeSuccess.AddListener([this] { ++successes; });
        list->_subscribeError.AddListener([this] { ++errors; });
        list->RequestTimeout = 3;
    }
    // The values go in unescaped, so they must not contain quotes or backslashes.
    static std::string Settings(const std::string& key, const std::string& listId, const std::string& domain) {
        return "{\"api_key\": \"" + key + "\", \"list_id\": \"" + listId + "\", \"api_domain\": \"" + domain + "\"}";
    }
    static std::string SettingsFor(const FakeHttpsServer& server) {
        return Settings(Key, ListId, "localhost:" + std::to_string(server.Port()));
    }
    void Press(const std::string& address) {
        field->SetText(address);
        list->Subscribe();
    }
    // Frames with a short real pause, since the requests travel over real sockets; bounded.
    void RunUntilDone() {
        // Goes on while a request is running or no result has been counted yet. If an answer never
        // comes, the loop ends after 4000 pauses of 2 ms, at least 8 s, and the checks that follow
        // fail.
        for (int i = 0; i < 4000 && (list->Busy() || successes + errors == 0); ++i) {
            Step(*engine);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // A form that has no warning object counts as showing none.
    bool WarningShown() const { return list->Warning && list->Warning->ActiveSelf(); }
    bool LogMentions(const std::string& text) const {
        for (const auto& line : engine->GetLog().Recent())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

// The list service: an add answers `addStatus`; a check answers `checkStatus` with a member
// of `memberStatus`; nothing at all when `silent`.
struct Service {
    int addStatus = 200;
    int checkStatus = 404;
    std::string memberStatus = "subscribed";
    bool silent = false;
    // Stands after the fields its handler reads through this pointer, so they are built before the
    // server and outlive it. A POST is taken as the add, any other method as the check.
    FakeHttpsServer server{[this](const FakeHttpsRequest& r) -> std::optional<std::string> {
        if (silent) return std::nullopt;
        if (r.method == "POST") return FakeHttpsServer::Response(addStatus, R"({"title":"Member Exists"})");
        return FakeHttpsServer::Response(checkStatus, "{\"id\":\"x\",\"status\":\"" + memberStatus + "\"}");
    }};
};

// The second press comes before a frame has run, while the form is busy, so it leaves a log line
// and no request. The host joins the key's suffix to the configured domain, and the body carries
// the address in lower case. The log may name the URL but neither the key nor the address.
TEST(MailingListTest, AnAddressIsLowerCasedSentAsJsonAndNeitherKeyNorAddressIsLogged) {
    Service service;
    ASSERT_TRUE(service.server.Ready());
    Form form(Form::SettingsFor(service.server), &service.server);
    form.Press("Dez.Player@Example.COM");
    form.Press("again@example.com");  // while the first is on its way: ignored
    form.RunUntilDone();
    EXPECT_EQ(form.successes, 1);
    EXPECT_EQ(form.errors, 0);
    auto requests = service.server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const FakeHttpsRequest& add = requests[0];
    EXPECT_EQ(add.method, "POST");
    EXPECT_EQ(add.path, "/3.0/lists/abc123/members");
    EXPECT_TRUE(add.HasHeader("Authorization: apikey 0123abcd4567-us1"));
    EXPECT_TRUE(add.HasHeader("Content-Type: application/json"));
    EXPECT_TRUE(add.HasHeader("Host: us1.localhost:" + std::to_string(service.server.Port())));
    EXPECT_EQ(add.body, R"({"email_address":"dez.player@example.com","status":"subscribed"})");
    EXPECT_TRUE(form.LogMentions("Add URL is https://us1.localhost:" + std::to_string(service.server.Port()) +
                                 "/3.0/lists/abc123/members"));
    EXPECT_TRUE(form.LogMentions("MailingList — Subscribe success"));
    EXPECT_TRUE(form.LogMentions("already on its way"));
    EXPECT_FALSE(form.LogMentions("0123abcd"));
    EXPECT_FALSE(form.LogMentions("example.com"));
    EXPECT_FALSE(form.WarningShown());
}

// The add is refused with 400, and the check then finds a member whose status is subscribed, the
// default of Service. The check's path ends in the MD5 of the lower-cased address, so hashing the
// address as typed would ask for another member. The log shows a placeholder for that hash.
TEST(MailingListTest, AMemberAlreadyOnTheListCountsAsSubscribedAfterOneCheck) {
    Service service;
    service.addStatus = 400;
    service.checkStatus = 200;
    Form form(Form::SettingsFor(service.server), &service.server);
    form.Press("Dez@Example.com");
    form.RunUntilDone();
    EXPECT_EQ(form.successes, 1);
    EXPECT_EQ(form.errors, 0);
    auto requests = service.server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].path, "/3.0/lists/abc123/members/" + Md5Hex("dez@example.com"));
    EXPECT_TRUE(requests[1].HasHeader("Authorization: apikey 0123abcd4567-us1"));
    EXPECT_TRUE(requests[1].body.empty());
    EXPECT_TRUE(form.LogMentions("MailingList — Subscribe error: "));
    EXPECT_TRUE(form.LogMentions("/3.0/lists/abc123/members/<member hash>"));
    EXPECT_FALSE(form.LogMentions(Md5Hex("dez@example.com")));
}

// What the check answers after a refused add, and whether the form should then report success.
struct CheckCase {
    const char* name;
    int checkStatus;
    const char* memberStatus;
    bool subscribed;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class MailingListCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(MailingListCheck, AFailedAddEndsOnWhatTheCheckFinds) {
    Service service;
    service.addStatus = 400;
    service.checkStatus = GetParam().checkStatus;
    service.memberStatus = GetParam().memberStatus;
    Form form(Form::SettingsFor(service.server), &service.server);
    form.Press("dez@example.com");
    form.RunUntilDone();
    // One add and one check; a higher count would mean that the form retries.
    EXPECT_EQ(service.server.Requests().size(), 2u) << "exactly one check";
    EXPECT_EQ(form.successes, GetParam().subscribed ? 1 : 0);
    EXPECT_EQ(form.errors, GetParam().subscribed ? 0 : 1);
    EXPECT_EQ(form.WarningShown(), !GetParam().subscribed);
    EXPECT_FALSE(form.list->Busy());
}

// A status of 200 alone is not enough: the member must also be subscribed, so unsubscribed and
// pending end as errors just like a member that is not found.
INSTANTIATE_TEST_SUITE_P(Members, MailingListCheck,
                         ::testing::Values(CheckCase{"Subscribed", 200, "subscribed", true},
                                           CheckCase{"Unsubscribed", 200, "unsubscribed", false},
                                           CheckCase{"Pending", 200, "pending", false},
                                           CheckCase{"NotFound", 404, "", false}),
                         [](const auto& info) { return info.param.name; });

TEST(MailingListTest, AServiceThatNeverAnswersTimesOutIntoOneCheckAndAFailure) {
    Service service;
    service.silent = true;
    Form form(Form::SettingsFor(service.server), &service.server);
    // Shortened from the fixture's 3 s, since the add and the check each have to run into it.
    form.list->RequestTimeout = 0.4f;
    form.Press("dez@example.com");
    form.RunUntilDone();
    EXPECT_EQ(form.errors, 1);
    EXPECT_EQ(form.successes, 0);
    EXPECT_EQ(service.server.Requests().size(), 2u);
    EXPECT_TRUE(form.WarningShown());
}

// The presses all happen in one frame, and each must raise the error by one without making the
// form busy. The warning is still up after 119 frames and gone after 121, on either side of 2 s.
// Addresses with a display name, quotes, a letter outside ASCII or a line break are refused too.
TEST(MailingListTest, AnInvalidAddressWarnsForTwoSecondsAndSendsNothing) {
    Service service;
    Form form(Form::SettingsFor(service.server), &service.server);
    for (const char* address : {"", "not an address", "dez@", "dëz@example.com", "\"dez\"@example.com",
                                "Dez <dez@example.com>", "dez@example.com\r\nX: y"}) {
        SCOPED_TRACE(address);
        const int before = form.errors;
        form.Press(address);
        EXPECT_EQ(form.errors, before + 1);
        EXPECT_FALSE(form.list->Busy());
    }
    EXPECT_TRUE(form.LogMentions("MailingList — Invalid email"));
    EXPECT_TRUE(form.WarningShown());
    Step(*form.engine, 119);
    EXPECT_TRUE(form.WarningShown());
    Step(*form.engine, 2);
    EXPECT_FALSE(form.WarningShown());
    EXPECT_EQ(Http::Of(*form.engine).ActiveCount(), 0u);
    EXPECT_TRUE(service.server.Requests().empty());
}

TEST(MailingListTest, MalformedOrMissingSettingsAreAConfigurationErrorAndSendNothing) {
    Service service;
    const std::string domain = "localhost:" + std::to_string(service.server.Port());
    // The first entry writes no file and the last is not JSON; the others spoil one value each.
    // The key needs a single dash and a plain lower-case suffix, because that suffix goes into the
    // host name. The list id goes into the path and the domain into the URL, so slashes, empty
    // values and double dots are refused. Each case gets a fresh Form, so the counts start at
    // zero.
    for (const std::string& settings :
         {std::string(), Form::Settings("nodash", ListId, domain), Form::Settings("a-b-us1", ListId, domain),
          Form::Settings("key-US1", ListId, domain), Form::Settings("key-us1.evil.example", ListId, domain),
          Form::Settings("key-us1/x", ListId, domain), Form::Settings(Key, "abc/../x", domain),
          Form::Settings(Key, "", domain), Form::Settings(Key, ListId, ""),
          Form::Settings(Key, ListId, "evil.example/x?"), Form::Settings(Key, ListId, "a..b"),
          std::string("{not json")}) {
        SCOPED_TRACE(settings);
        Form form(settings, &service.server);
        form.Press("dez@example.com");
        EXPECT_EQ(form.errors, 1);
        EXPECT_TRUE(form.WarningShown());
        EXPECT_EQ(form.engine->GetLog().Count(InvalidKey), 1);
        EXPECT_EQ(form.engine->GetLog().ErrorCount(), 1) << "the configuration error is an error line";
        EXPECT_EQ(Http::Of(*form.engine).ActiveCount(), 0u);
    }
    EXPECT_TRUE(service.server.Requests().empty());
}

TEST(MailingListTest, TheEnvironmentComesBeforeTheConfigFile) {
    Service service;
    // Built before the variables are set, because its constructor clears them.
    Form form(Form::Settings("file-us9", ListId, "example.invalid"), &service.server);
    ::setenv("DEZ_MAILING_LIST_API_KEY", Key, 1);
    ::setenv("DEZ_MAILING_LIST_API_DOMAIN", ("localhost:" + std::to_string(service.server.Port())).c_str(), 1);
    // Loaded while the variables are set; they are removed right after, so later tests do not see
    // them.
    MailingListSettings settings = MailingListSettings::Load(*form.engine);
    ::unsetenv("DEZ_MAILING_LIST_API_KEY");
    ::unsetenv("DEZ_MAILING_LIST_API_DOMAIN");
    EXPECT_EQ(settings.apiKey, Key);
    EXPECT_EQ(settings.listId, ListId) << "what the environment leaves unset comes from the file";
    EXPECT_EQ(settings.apiDomain, "localhost:" + std::to_string(service.server.Port()));
}

TEST(MailingListTest, TheMainMenuCarriesTheFormAndTypingIntoItLeavesTheMenuBe) {
    auto engine = MakeEngine();
    engine->LoadScene("MainMenu");
    Step(*engine, 5);
    MailingList* list = engine->FindObjectOfType<MailingList>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->Warning);
    EXPECT_FALSE(list->Warning->ActiveSelf());
    InputField* field = list->GetObject().GetComponentInChildren<InputField>();
    ASSERT_NE(field, nullptr);
    // With the field active, typed keys must not drive the menu as well. Return would otherwise
    // open the slot list, and the menu would no longer be at Main.
    field->ActivateInputField();
    InputManager& input = engine->Service<InputManager>();
    for (const char* key : {"D", "Return", "Space"}) input.SimulateKey(key, true);
    Step(*engine, 3);
    for (const char* key : {"D", "Return", "Space"}) input.SimulateKey(key, false);
    // Two seconds, long enough for a wrongly started fade to show as a change of scene.
    Step(*engine, 120);
    EXPECT_EQ(engine->SceneName(), "MainMenu") << "no key typed into the field started a game";
    EXPECT_FALSE(SceneFade::IsFading(*engine));
    ASSERT_NE(MenuController::Instance(*engine), nullptr);
    EXPECT_EQ(MenuController::Instance(*engine)->menu, MenuController::Menu::Main);
    list->Subscribe();  // no settings on this machine: the form says so and sends nothing
    EXPECT_TRUE(list->Warning->ActiveSelf());
    EXPECT_EQ(Http::Of(*engine).ActiveCount(), 0u);
}

// Without a field there is no address to judge, so this is logged as an error with the object's
// name, and the subscribe error event is not raised.
TEST(MailingListTest, AFormWithoutATextFieldSaysSo) {
    auto engine = MakeEngine();
    Object& bare = engine->CreateObject("Bare form");
    auto& list = bare.AddComponent<MailingList>();
    int errors = 0;
    list._subscribeError.AddListener([&] { ++errors; });
    list.Subscribe();
    EXPECT_EQ(engine->GetLog().ErrorCount(), 1);
    EXPECT_TRUE(engine->GetLog().Contains("Bare form"));
    EXPECT_EQ(errors, 0);
}

// The first two sums are well-known MD5 test values. The third input is one accented letter stored
// as two UTF-8 bytes, and the hash runs over those bytes. The sum has 16 bytes, written as 32 hex
// digits.
TEST(MailingListTest, Md5SumIsLowerCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(MailingList::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MailingList::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(MailingList::Md5Sum("\xc3\xa9"), Md5Hex("\xc3\xa9"));
    EXPECT_EQ(MailingList::Md5Sum("x").size(), 32u);
}

}  // namespace
