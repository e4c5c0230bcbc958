/*
 * Checks how the app's web addresses and its version text are made. The dashboard's base address
 * comes from the bundle's info, with a built-in one to fall back on, and paths are then joined to
 * a base. The version text reads two more values of the same info. Values of the wrong type count
 * as missing throughout.
 */
#include "Links/Links.h"
#include "Links/VersionText.h"

#include "Bundle/Bundle.h"

#include <gtest/gtest.h>

#include <QJsonObject>

using namespace corvane;
using corvane::platform::Bundle;

namespace {

// An undefined value leaves the key out altogether, which gives the table below a row for a bundle
// without the setting.
Bundle bundleWith(const char* key, const QJsonValue& value) {
    QJsonObject info;
    if (!value.isUndefined())
        info.insert(QLatin1String(key), value);
    return Bundle(info, {});
}

} // namespace

TEST(Links, DashboardComesFromTheBundleWhenItMakesAnAddress) {
    const QUrl builtIn = Links::builtInDashboard();
    EXPECT_EQ(builtIn.scheme(), QStringLiteral("https"));
    // A number, an empty string and an address with a space in its host all give the built-in one.
    // The word dashboard parses as a relative address, so it is kept.
    const std::pair<QJsonValue, QUrl> cases[] = {
        {QJsonValue(QJsonValue::Undefined), builtIn},
        {QJsonValue(42), builtIn},
        {QJsonValue(QString()), builtIn},
        {QJsonValue(QStringLiteral("https://exa mple.com")), builtIn},
        {QJsonValue(QStringLiteral("https://staging.example.com/app")),
         QUrl(QStringLiteral("https://staging.example.com/app"))},
        // Used unchanged: the callers refuse what has no host or no https.
        {QJsonValue(QStringLiteral("dashboard")), QUrl(QStringLiteral("dashboard"))},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Links::dashboardFrom(bundleWith("CorvaneVPNDashboardURL", value)), expected)
            << value.toVariant().toString().toStdString();
}

TEST(Links, JoiningKeepsTheBasePathAndIgnoresALeadingSlash) {
    const QUrl base(QStringLiteral("https://staging.example.com/app"));
    // The text is a path and nothing else: the question mark in the fifth row becomes %3F and
    // doesn't start a query. A slash at the end is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"/auth/callback/google", "https://staging.example.com/app/auth/callback/google"},
        {"auth/callback/google", "https://staging.example.com/app/auth/callback/google"},
        {"/checkout/chk_1", "https://staging.example.com/app/checkout/chk_1"},
        {"/checkout/", "https://staging.example.com/app/checkout/"},
        {"/a b?c", "https://staging.example.com/app/a%20b%3Fc"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(Links::joined(base, QString::fromLatin1(path)).toString(QUrl::FullyEncoded),
                  QString::fromLatin1(expected))
            << path;
    // A base that ends in a slash must not lead to two slashes in a row.
    EXPECT_EQ(Links::joined(QUrl(QStringLiteral("https://x.example.com/base/")), QStringLiteral("/privacy")),
              QUrl(QStringLiteral("https://x.example.com/base/privacy")));
    EXPECT_EQ(Links::website(QStringLiteral("/privacy")), Links::website(QStringLiteral("privacy")));
    EXPECT_EQ(Links::website(QStringLiteral("/terms")).path(), QStringLiteral("/terms"));
    EXPECT_EQ(Links::dashboard(QStringLiteral("/x")), Links::joined(Links::dashboard(), QStringLiteral("x")));
}

TEST(VersionText, VersionAndBuildWithZeroForWhatIsMissing) {
    QJsonObject both{{"CFBundleShortVersionString", "2.3"}, {"CFBundleVersion", "41"}};
    EXPECT_EQ(versionText(Bundle(both, {})), QStringLiteral("2.3 (41)"));
    EXPECT_EQ(versionText(Bundle()), QStringLiteral("0 (0)"));
    // 2.3 is a number here and not a string, so the version falls back to 0 while the build, 41,
    // is still shown.
    QJsonObject numbers{{"CFBundleShortVersionString", 2.3}, {"CFBundleVersion", "41"}};
    EXPECT_EQ(versionText(Bundle(numbers, {})), QStringLiteral("0 (41)"));
}
