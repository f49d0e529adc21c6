#pragma once
// The main menu's sign-up form: subscribes the address typed into its text field to the
// game's mailing list through the list service's REST API (the members of a list, v3.0)
// over HTTPS. An address that is already a member counts as subscribed: a failed add is
// followed by one check of the member. Failures raise `_subscribeError` and show the
// warning for 2 s. One attempt runs at a time; presses meanwhile are ignored.
//
// The API key, list id and API domain are settings from outside the game's files: the
// environment (DEZ_MAILING_LIST_API_KEY, DEZ_MAILING_LIST_ID, DEZ_MAILING_LIST_API_DOMAIN)
// or, for what it leaves unset, "/mailinglist.json" in the data folder ("api_key",
// "list_id", "api_domain"). Without them the form sends nothing. Neither the key nor an
// address is ever logged.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/services/http.h"
#include "platform/ui/ui_event.h"

namespace game {

enum class MailingListMode { Add = 0, Check = 1 };

struct MailingListSettings {
    std::string apiKey;
    std::string listId;
    std::string apiDomain;
    static constexpr const char* FileName = "/mailinglist.json";
    static MailingListSettings Load(platform::Engine& engine);
};

class MailingList : public platform::Component {
public:
    platform::Ref<platform::Object> Warning;  // shown for 2 s when a subscription fails
    std::string _apiKey;                      // two parts joined by one '-'; the second names the data centre
    std::string _listId;
    std::string _apiDomain;                   // the service's API domain, optionally with a port
    platform::UiEvent<> _subscribeSuccess;
    platform::UiEvent<> _subscribeError;
    float RequestTimeout = 15;                // seconds a request may take in all

    // Fills the key, list id and domain from the settings.
    void Awake() override;

    void Subscribe();
    void Subscribe(std::string email, MailingListMode mode);
    virtual platform::Routine Warn(float duration);
    static bool IsValidEmail(std::string_view email);
    static std::string Md5Sum(std::string_view strToEncrypt);
    // The request, or none when a setting is malformed (the key's parts, the list id, the domain).
    std::optional<platform::HttpRequestOptions> BuildWWW(const std::string& email, MailingListMode mode);
    platform::Routine SendToMailingList(platform::HttpRequest request, MailingListMode mode, std::string email);

    bool Busy() const { return _busy; }

private:
    std::string MembersUrl(std::string_view dataCentre) const;
    void Fail();
    bool _busy = false;
};

}  // namespace game
