#pragma once

#include "Screen.h"

#include "Coding/RawValue.h"

#include <QUrl>

#include <optional>
#include <variant>

namespace corvane {

// The pages of the account area after its overview.
enum class AccountPage { profile, security, privacy };

template <>
inline constexpr auto enumCases<AccountPage> = std::to_array<EnumCase<AccountPage>>({
    {AccountPage::profile, "profile"},
    {AccountPage::security, "security"},
    {AccountPage::privacy, "privacy"},
});
template <> inline constexpr std::string_view enumName<AccountPage> = "AccountPage";

// Where a push notification, an inbox item or a link leads inside the application.
class NotificationDestination {
public:
    struct ScreenPage {
        Screen screen = Screen::connect;
        bool operator==(const ScreenPage&) const = default;
    };
    struct Account {
        AccountPage page = AccountPage::profile;
        bool operator==(const Account&) const = default;
    };
    struct Web {
        QUrl url;
        bool operator==(const Web&) const = default;
    };
    struct Invite {
        bool operator==(const Invite&) const = default;
    };
    using Case = std::variant<ScreenPage, Account, Web, Invite>;

    static NotificationDestination screen(Screen screen) {
        return NotificationDestination(ScreenPage{screen});
    }
    static NotificationDestination account(AccountPage page) {
        return NotificationDestination(Account{page});
    }
    static NotificationDestination web(QUrl url) { return NotificationDestination(Web{std::move(url)}); }
    static NotificationDestination invite() { return NotificationDestination(Invite{}); }

    // The destination of an app link ("corvanevpn") or a web link ("https"; links to the
    // dashboard's host lead back into the application); nothing for no link or any other scheme.
    // Pure: reads only its arguments.
    static std::optional<NotificationDestination> fromURL(const std::optional<QUrl>& url,
                                                          const QUrl& dashboard);
    // The same for a link as written: its scheme and an app link's host are compared in exact
    // case (a parsed URL has already lower-cased them). Nothing for an address that doesn't parse.
    static std::optional<NotificationDestination> fromLink(const QString& link, const QUrl& dashboard);

    const Case& value() const { return m_case; }
    template <typename C> const C* as() const { return std::get_if<C>(&m_case); }

    bool operator==(const NotificationDestination&) const = default;

private:
    explicit NotificationDestination(Case value) : m_case(std::move(value)) {}

    Case m_case;
};

} // namespace corvane
