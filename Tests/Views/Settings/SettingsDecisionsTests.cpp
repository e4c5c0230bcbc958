// What the settings pages show, decided without widgets.

#include "Views/Common/SignOutConfirmation.h"
#include "Views/Settings/LoginItem.h"
#include "Views/Settings/SettingsDecisions.h"
#include "Views/Settings/SettingsTab.h"

#include "Screens/Settings/SettingsDecisions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>

namespace corvane {
namespace {

namespace D = SettingsDecisions;

// Checks the decisions behind the settings pages as plain calls: a value goes in and the tab,
// scheme, text or symbol to show comes back. The login item tests write a real autostart entry
// under a temporary folder and read the file back. execArguments undoes the escaping of the
// entry's Exec value, so a test can compare the program and argument a launcher would get instead
// of the escaped text.
TEST(SettingsTabs, StoredTabOpensWithGeneralForAnythingUnknown) {
    EXPECT_EQ(SettingsTabs::stored(std::nullopt), SettingsTab::general);
    EXPECT_EQ(SettingsTabs::stored(QStringLiteral("User")), SettingsTab::general);
    EXPECT_EQ(SettingsTabs::stored(QStringLiteral("")), SettingsTab::general);
    EXPECT_EQ(SettingsTabs::stored(QStringLiteral("user")), SettingsTab::user);
    // A tab is stored by its raw value, so the two conversions must undo each other; a tab that
    // failed here would reopen as General.
    for (SettingsTab tab : SettingsTabs::all())
        EXPECT_EQ(SettingsTabs::fromRawValue(SettingsTabs::rawValue(tab)), tab);
    QStringList labels;
    for (SettingsTab tab : SettingsTabs::all())
        labels << SettingsTabs::label(tab);
    // Pins the order of all() as well as the wording.
    EXPECT_EQ(labels, (QStringList{"User", "General", "Notifications", "Network", "Protection", "About"}));
}

TEST(GeneralSettings, ThemeMapsToTheAppliedScheme) {
    EXPECT_EQ(D::appliedScheme(Appearance::system), std::nullopt);
    EXPECT_EQ(D::appliedScheme(Appearance::light), ColorScheme::light);
    EXPECT_EQ(D::appliedScheme(Appearance::dark), ColorScheme::dark);
}

TEST(NotificationSettings, ShowsOnlyItsOwnErrors) {
    const QString loadFailed = QStringLiteral("Couldn't load your notification settings.");
    const QString saveFailed = QStringLiteral("Couldn't save that. Try again.");
    const QString inboxFailed = QStringLiteral("Couldn't load your notifications.");
    // The second argument is told apart by its text: the settings' own load failure passes
    // through, while the inbox's wording is dropped.
    EXPECT_EQ(D::notificationSettingsError(std::nullopt, loadFailed), loadFailed);
    EXPECT_EQ(D::notificationSettingsError(saveFailed, loadFailed), saveFailed);
    // The inbox's failure belongs to the inbox.
    EXPECT_EQ(D::notificationSettingsError(std::nullopt, inboxFailed), std::nullopt);
    EXPECT_EQ(D::notificationSettingsError(saveFailed, inboxFailed), saveFailed);
    EXPECT_EQ(D::notificationSettingsError(std::nullopt, std::nullopt), std::nullopt);
}

TEST(NotificationSettings, DeviceRowsNameThisComputerAndItsState) {
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-05T12:00:00Z"), Qt::ISODate);
    // Last used at 09:00 against a now of 12:00. Passing now in keeps the result independent of
    // the clock.
    PushInstallation phone{
        QStringLiteral("p"),   PushPlatform::android, QStringLiteral("Pixel"), {}, true, false, false,
        now.addSecs(-3 * 3600)};
    EXPECT_EQ(D::deviceSymbol(PushPlatform::android), QStringLiteral("candybarphone"));
    EXPECT_EQ(D::deviceSymbol(PushPlatform::ios), QStringLiteral("iphone"));
    EXPECT_EQ(D::deviceSymbol(PushPlatform::macos), QStringLiteral("laptopcomputer"));
    // A device without the system's permission says so in place of when it was last used.
    EXPECT_EQ(D::deviceStatus(phone, now), QStringLiteral("Off in its settings"));
    EXPECT_TRUE(D::deviceHelp(phone).has_value());
    phone.osPermission = true;
    phone.isCurrent = true;
    EXPECT_TRUE(D::deviceStatus(phone, now).startsWith(QStringLiteral("Used ")));
    EXPECT_EQ(D::deviceHelp(phone), std::nullopt);
    EXPECT_EQ(D::deviceName(phone), QStringLiteral("Pixel (this computer)"));
}

TEST(AccountSettings, SignOutNamesTheDeviceSlots) {
    EXPECT_EQ(signOutMessage(5),
              QStringLiteral("Signing out stops the VPN and frees one of your 5 device slots."));
}

TEST(LoginItem, WritesAndRemovesTheAutostartEntry) {
    QTemporaryDir config;
    // The space in the path is what makes the quotes in the Exec line necessary: unquoted, a
    // launcher would take /opt/Corvane as the program.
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
        // A path's backslash is escaped twice, by the quoting rules and then by the entry's
        // strings. For a\b the entry holds four backslashes: this pass leaves two, and the quote
        // pass below leaves one.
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
    // A lone percent sign starts a field code in an Exec value, so a literal one is doubled: 100%%
    // in the entry reads as 100%.
    text.replace(QLatin1String("%%"), QLatin1String("%"));
    QStringList arguments;
    QString current;
    // started tells an empty quoted argument from no argument at all: "" yields an empty string,
    // while two spaces in a row yield nothing.
    bool inQuotes = false, started = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside quotes a backslash takes the next character as it is, so an escaped quote doesn't
        // end the argument. Outside quotes it is an ordinary character.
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
    // The last argument has no space after it to close it.
    if (started)
        arguments.append(current);
    return arguments;
}

TEST(LoginItem, TheEntryStartsTheProgramWhateverItsPathHolds) {
    // Each path holds something that one of the layers treats specially: a space, a backslash, a
    // percent sign, shell characters with quotes, and a line break.
    for (const char* program :
         {"/opt/Corvane VPN/CorvaneVPN", "/home/a\\b/CorvaneVPN", "/home/100%/CorvaneVPN",
          "/home/$HOME `id` \"q\"/CorvaneVPN", "/home/two\nlines/CorvaneVPN"}) {
        QTemporaryDir config;
        AutostartLoginItem item(config.path(), QString::fromUtf8(program));
        item.setEnabled(true);
        QFile entry(item.entryPath());
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        // A line break written unescaped would end the Exec line early, and the comparison below
        // would see a cut path.
        const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
        const auto exec = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
            return line.startsWith(QStringLiteral("Exec="));
        });
        ASSERT_NE(exec, lines.end()) << program;
        // Skips the five characters of "Exec=". Exactly two arguments must come back, so a path
        // that splits fails too.
        EXPECT_EQ(execArguments(exec->mid(5)),
                  QStringList({QString::fromUtf8(program), QStringLiteral("--login-item")}))
            << exec->toStdString();
    }
}

TEST(LoginItem, ReportsAFolderItCannotWrite) {
    QTemporaryDir config;
    // A file where the autostart folder should be.
    QFile blocker(QDir(config.path()).filePath(QStringLiteral("autostart")));
    // Opening for writing creates the file, which then occupies the name the folder needs.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AutostartLoginItem item(config.path(), QStringLiteral("/bin/true"));
    EXPECT_THROW(item.setEnabled(true), LoginItemError);
    EXPECT_FALSE(item.isEnabled());
}

} // namespace
} // namespace corvane
