// What the settings pages show, decided without widgets.

#include "Views/Common/SignOutConfirmation.h"
#include "Views/Settings/LoginItem.h"
#include "Views/Settings/SettingsDecisions.h"
#include "Views/Settings/SettingsTab.h"

#include "TrustedNetworks/TrustedNetwork.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>

namespace corvane {
namespace {

namespace D = SettingsDecisions;
using Action = std::optional<D::RowAction>;

TEST(SettingsTabs, StoredTabOpensWithGeneralForAnythingUnknown) {
    EXPECT_EQ(SettingsTabs::stored(std::nullopt), SettingsTab::general);
    EXPECT_EQ(SettingsTabs::stored(QStringLiteral("User")), SettingsTab::general);
    EXPECT_EQ(SettingsTabs::stored(QStringLiteral("")), SettingsTab::general);
    EXPECT_EQ(SettingsTabs::stored(QStringLiteral("user")), SettingsTab::user);
    for (SettingsTab tab : SettingsTabs::all())
        EXPECT_EQ(SettingsTabs::fromRawValue(SettingsTabs::rawValue(tab)), tab);
    QStringList labels;
    for (SettingsTab tab : SettingsTabs::all())
        labels << SettingsTabs::label(tab);
    EXPECT_EQ(labels, (QStringList{"User", "General", "Notifications", "Network", "Protection", "About"}));
}

TEST(GeneralSettings, ThemeMapsToTheAppliedScheme) {
    EXPECT_EQ(D::appliedScheme(Appearance::system), std::nullopt);
    EXPECT_EQ(D::appliedScheme(Appearance::light), ColorScheme::light);
    EXPECT_EQ(D::appliedScheme(Appearance::dark), ColorScheme::dark);
    EXPECT_TRUE(D::showsHideDataUsage(true));
    EXPECT_FALSE(D::showsHideDataUsage(false));
}

TEST(NotificationSettings, ShowsOnlyItsOwnErrors) {
    const QString loadFailed = QStringLiteral("Couldn't load your notification settings.");
    const QString saveFailed = QStringLiteral("Couldn't save that. Try again.");
    const QString inboxFailed = QStringLiteral("Couldn't load your notifications.");
    EXPECT_EQ(D::notificationSettingsError(std::nullopt, loadFailed), loadFailed);
    EXPECT_EQ(D::notificationSettingsError(saveFailed, loadFailed), saveFailed);
    // The inbox's failure belongs to the inbox.
    EXPECT_EQ(D::notificationSettingsError(std::nullopt, inboxFailed), std::nullopt);
    EXPECT_EQ(D::notificationSettingsError(saveFailed, inboxFailed), saveFailed);
    EXPECT_EQ(D::notificationSettingsError(std::nullopt, std::nullopt), std::nullopt);
}

TEST(NotificationSettings, DeviceRowsNameThisComputerAndItsState) {
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-05T12:00:00Z"), Qt::ISODate);
    PushInstallation phone{
        QStringLiteral("p"),   PushPlatform::android, QStringLiteral("Pixel"), {}, true, false, false,
        now.addSecs(-3 * 3600)};
    EXPECT_EQ(D::deviceSymbol(PushPlatform::android), QStringLiteral("candybarphone"));
    EXPECT_EQ(D::deviceSymbol(PushPlatform::ios), QStringLiteral("iphone"));
    EXPECT_EQ(D::deviceSymbol(PushPlatform::macos), QStringLiteral("laptopcomputer"));
    EXPECT_EQ(D::deviceStatus(phone, now), QStringLiteral("Off in its settings"));
    EXPECT_TRUE(D::deviceHelp(phone).has_value());
    phone.osPermission = true;
    phone.isCurrent = true;
    EXPECT_TRUE(D::deviceStatus(phone, now).startsWith(QStringLiteral("Used ")));
    EXPECT_EQ(D::deviceHelp(phone), std::nullopt);
    EXPECT_EQ(D::deviceName(phone), QStringLiteral("Pixel (this computer)"));
}

TEST(NetworkSettings, DetailsFollowThePlanTheKillSwitchAndTheRouters) {
    EXPECT_EQ(D::stayConnectedDetail(true), QStringLiteral("On paid plans."));
    EXPECT_EQ(D::localNetworkDetail(false), QStringLiteral("Always allowed while the kill switch is off."));
    TrustedNetwork byName{QStringLiteral("Cafe"), {}, std::nullopt, std::nullopt};
    EXPECT_EQ(D::trustedNetworkDetail(byName), QStringLiteral("Added by name, router not checked"));
    EXPECT_TRUE(D::trustedNetworkHelp(byName).has_value());
    TrustedNetwork home{QStringLiteral("Home"), {QStringLiteral("aa")}, true, std::nullopt};
    EXPECT_EQ(D::trustedNetworkDetail(home), QStringLiteral("1 router"));
    home.bssids << QStringLiteral("bb");
    home.addedAt = QDateTime::fromString(QStringLiteral("2026-03-05T12:00:00Z"), Qt::ISODate);
    EXPECT_EQ(D::trustedNetworkHelp(home), std::nullopt);
    // The medium date of the person's locale; a session without one reads as American English.
    const struct {
        QLocale locale;
        QString text;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("2 routers · added Mar 5, 2026")},
        {QLocale::c(), QStringLiteral("2 routers · added Mar 5, 2026")},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("2 routers · added 5 Mar 2026")},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(D::trustedNetworkDetail(home), c.text) << c.locale.name().toStdString();
    }
    QLocale::setDefault(QLocale::c());
}

Subscription subscription(Subscription::Status status, bool appStore, QString plan = QStringLiteral("plus")) {
    Subscription s;
    s.planCode = std::move(plan);
    s.status = status;
    s.isAppStore = appStore;
    return s;
}

Access access(bool active, Access::Source source, std::optional<QString> plan,
              std::optional<QString> team = {}) {
    Access a;
    a.active = active;
    a.source = source;
    a.planName = std::move(plan);
    a.teamName = std::move(team);
    return a;
}

TEST(AccountSettings, PlanTextAndAction) {
    using S = Subscription::Status;
    const auto plans = Action(D::RowAction{QStringLiteral("See Plans"), D::PresentSheet{MacSheet::plans()}});
    const auto renew = Action(D::RowAction{QStringLiteral("Renew"), D::PresentSheet{MacSheet::plans()}});
    const auto billing =
        Action(D::RowAction{QStringLiteral("Billing"), D::PresentSheet{MacSheet::billing()}});
    const struct {
        const char* name;
        std::optional<Access> access;
        std::optional<Subscription> subscription;
        std::optional<Subscription> lapsed;
        bool isFree;
        QString text;
        Action action;
    } cases[] = {
        {"active without a name", access(true, Access::Source::personalPlan, std::nullopt), std::nullopt,
         std::nullopt, false, "Active", std::nullopt},
        {"through a team",
         access(true, Access::Source::team, QStringLiteral("Teams"), QStringLiteral("Acme")), std::nullopt,
         std::nullopt, false, "Teams · through Acme", std::nullopt},
        {"team without a name", access(true, Access::Source::team, QStringLiteral("Plus")),
         subscription(S::active, true), std::nullopt, false, "Plus · App Store", std::nullopt},
        {"paid by card", access(true, Access::Source::personalPlan, QStringLiteral("Plus")),
         subscription(S::active, false), std::nullopt, false, "Plus", billing},
        {"free", access(true, Access::Source::personalPlan, QStringLiteral("Free")), std::nullopt,
         std::nullopt, true, "Free", plans},
        {"ended", access(false, Access::Source::none, std::nullopt), std::nullopt,
         subscription(S::expired, false), false, "Plus · ended", renew},
        {"ended, a plan of two words", access(false, Access::Source::none, std::nullopt), std::nullopt,
         subscription(S::expired, false, QStringLiteral("family PLUS")), false, "Family Plus · ended", renew},
        {"past due", access(false, Access::Source::none, std::nullopt), subscription(S::pastDue, false),
         std::nullopt, false, "No active plan", billing},
        {"nothing", access(false, Access::Source::none, std::nullopt), std::nullopt, std::nullopt, false,
         "No active plan", plans},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(D::planText(c.access, c.subscription, c.lapsed), c.text) << c.name;
        const bool active = c.access && c.access->active;
        EXPECT_EQ(D::planAction(c.subscription, active, c.isFree, c.lapsed), c.action) << c.name;
    }
}

TEST(AccountSettings, TeamsTwoFactorAndDevices) {
    Team acme;
    acme.name = QStringLiteral("Acme");
    acme.role = Team::Role::member;
    EXPECT_EQ(D::teamText({}), std::nullopt);
    EXPECT_EQ(D::teamText({acme}), QStringLiteral("Acme · Member"));
    EXPECT_EQ(D::teamLabel({acme}), QStringLiteral("Team"));
    EXPECT_EQ(D::teamAction({acme}),
              (D::RowAction{QStringLiteral("View"), D::PresentSheet{MacSheet::team(acme)}}));
    acme.role = Team::Role::admin;
    EXPECT_EQ(D::teamAction({acme}).title, QStringLiteral("Manage"));
    EXPECT_EQ(D::teamText({acme, acme, acme}), QStringLiteral("3 teams"));
    EXPECT_EQ(D::teamLabel({acme, acme}), QStringLiteral("Teams"));
    EXPECT_EQ(D::teamAction({acme, acme}),
              (D::RowAction{QStringLiteral("View"),
                            D::OpenDestination{NotificationDestination::screen(Screen::user)}}));

    EXPECT_EQ(D::twoFactorText(std::nullopt), QStringLiteral("Off"));
    EXPECT_EQ(D::twoFactorAction(std::nullopt), std::nullopt);
    MfaOverview mfa;
    EXPECT_EQ(D::twoFactorAction(mfa), (Action(D::RowAction{QStringLiteral("Set Up"), D::SetUpTwoFactor{}})));
    mfa.enabled = true;
    EXPECT_EQ(D::twoFactorText(mfa), QStringLiteral("On"));
    EXPECT_EQ(D::twoFactorAction(mfa)->title, QStringLiteral("Manage"));

    EXPECT_EQ(D::devicesText(0, 0), QStringLiteral("0 of 0 in use"));
    EXPECT_EQ(signOutMessage(5),
              QStringLiteral("Signing out stops the VPN and frees one of your 5 device slots."));
}

TEST(LoginItem, WritesAndRemovesTheAutostartEntry) {
    QTemporaryDir config;
    AutostartLoginItem item(config.path(), QStringLiteral("/opt/Corvane VPN/CorvaneVPN"));
    EXPECT_FALSE(item.isEnabled());
    item.setEnabled(true);
    ASSERT_TRUE(item.isEnabled());
    QFile entry(item.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"/opt/Corvane VPN/CorvaneVPN\" --login-item")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    item.setEnabled(false);
    EXPECT_FALSE(item.isEnabled());
    item.setEnabled(false); // nothing to remove is no failure
}

// The arguments of an Exec value as a launcher reads them: the entry's string escapes, then "%%",
// then the quoting rules.
QStringList execArguments(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == QLatin1Char('n')   ? QChar(u'\n')
                    : next == QLatin1Char('t') ? QChar(u'\t')
                    : next == QLatin1Char('r') ? QChar(u'\r')
                    : next == QLatin1Char('s') ? QChar(u' ')
                                               : next;
        } else {
            text += value[i];
        }
    }
    text.replace(QLatin1String("%%"), QLatin1String("%"));
    QStringList arguments;
    QString current;
    bool inQuotes = false, started = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes && c == QLatin1Char('\\') && i + 1 < text.size()) {
            current += text[++i];
        } else if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            started = true;
        } else if (c == QLatin1Char(' ') && !inQuotes) {
            if (started)
                arguments.append(current);
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        arguments.append(current);
    return arguments;
}

TEST(LoginItem, TheEntryStartsTheProgramWhateverItsPathHolds) {
    for (const char* program :
         {"/opt/Corvane VPN/CorvaneVPN", "/home/a\\b/CorvaneVPN", "/home/100%/CorvaneVPN",
          "/home/$HOME `id` \"q\"/CorvaneVPN", "/home/two\nlines/CorvaneVPN"}) {
        QTemporaryDir config;
        AutostartLoginItem item(config.path(), QString::fromUtf8(program));
        item.setEnabled(true);
        QFile entry(item.entryPath());
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
        const auto exec = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
            return line.startsWith(QStringLiteral("Exec="));
        });
        ASSERT_NE(exec, lines.end()) << program;
        EXPECT_EQ(execArguments(exec->mid(5)),
                  QStringList({QString::fromUtf8(program), QStringLiteral("--login-item")}))
            << exec->toStdString();
    }
}

TEST(LoginItem, ReportsAFolderItCannotWrite) {
    QTemporaryDir config;
    // A file where the autostart folder should be.
    QFile blocker(QDir(config.path()).filePath(QStringLiteral("autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AutostartLoginItem item(config.path(), QStringLiteral("/bin/true"));
    EXPECT_THROW(item.setEnabled(true), LoginItemError);
    EXPECT_FALSE(item.isEnabled());
}

} // namespace
} // namespace corvane
