/*
 * Checks the rules that decide where an address in a web view may go, mostly as tables of cases.
 * Each case pairs a view's rules, from `windowRules` or `paymentRules`, with an address and how it
 * was reached, and compares the decision for a navigation or a new window. The decisions are
 * called directly, with no view or engine. The remaining tests cover what a refusal writes to the
 * log, how a page's title becomes a window's title, and which website addresses open inside the
 * application.
 */
#include "Views/WebPage/OpensPagesInApp.h"
#include "Views/WebPage/WebNavigation.h"
#include "Views/WebPage/WebPageWindow.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using D = WebNavigationDecision;
using W = NewWindowDecision;

const QUrl kPage(QStringLiteral("https://www.corvanevpn.test/privacy"));

// Rules that keep the main frame on one host. An empty hook takes nothing over, while one that
// returns true claims the address.
WebViewRules windowRules(NavigationHook hook = {}) {
    return {kPage, kPage.host(), std::move(hook)};
}
WebViewRules paymentRules() {
    return {QUrl(QStringLiteral("http://127.0.0.1:8080/checkout/c1?step=pay")), {}, {}};
}

// One row of the navigation table. `name` is printed when the row fails, since the loop's line
// alone wouldn't tell which one it was.
struct NavigationCase {
    const char* name;
    WebViewRules rules;
    WebNavigationAction action;
    D expected;
};

// The engine reports a script's `location.href` or `a.click()` as a clicked link, so whatever
// started a main-frame navigation, the view either follows it or refuses it: none reaches the desktop.
TEST(WebNavigation, DecidesEveryNavigationByFrameKindHostAndScheme) {
    // The second value marks the main frame. The third is true only in the row for the view's own
    // load of its address.
    const auto main = [](const char* url) {
        return WebNavigationAction{QUrl(QString::fromUtf8(url)), true, false};
    };
    const auto frame = [](const char* url) {
        return WebNavigationAction{QUrl(QString::fromUtf8(url)), false, false};
    };
    const NavigationCase cases[] = {
        {"no address", windowRules(), main(""), D::cancel},
        {"hook takes it over", windowRules([](const QUrl&) { return true; }),
         main("https://www.corvanevpn.test/a"), D::cancel},
        {"own load of the address", windowRules(), {kPage, true, true}, D::allow},
        {"the same host", windowRules(), main("https://www.corvanevpn.test/terms"), D::allow},
        {"another host", windowRules(), main("https://elsewhere.test/"), D::cancel},
        {"mail", windowRules(), main("mailto:help@corvanevpn.test"), D::cancel},
        {"plain http of the same host", windowRules(), main("http://www.corvanevpn.test/terms"), D::cancel},
        {"sub-frame of another host", windowRules(), frame("https://frames.test/x"), D::allow},
        {"sub-frame of the browser's own scheme", windowRules(), frame("about:blank"), D::allow},
        {"sub-frame of an application's scheme", windowRules(), frame("zoommtg://join"), D::cancel},
        {"no host rule keeps every https address", paymentRules(), main("https://partner.test/3ds"),
         D::allow},
        {"the payment origin may be http", paymentRules(), main("http://127.0.0.1:8080/checkout/c1/done"),
         D::allow},
        {"another http origin of a payment page", paymentRules(), main("http://partner.test/pay"), D::cancel},
        {"an application's scheme", paymentRules(), main("bankapp://pay?x=1"), D::cancel},
        {"a file address", paymentRules(), main("file:///etc/passwd"), D::cancel},
    };
    for (const NavigationCase& c : cases)
        EXPECT_EQ(decideNavigation(c.action, c.rules), c.expected) << c.name;
}

TEST(WebNavigation, NewWindowsLoadHereOrLeaveOnAClickButNeverOpenAWindow) {
    const struct {
        const char* name;
        WebViewRules rules;
        const char* url;
        bool clicked;
        W expected;
    } cases[] = {
        {"no address", windowRules(), "", true, W::ignore},
        {"hook takes it over", windowRules([](const QUrl&) { return true; }), "https://www.corvanevpn.test/",
         true, W::ignore},
        {"same host", windowRules(), "https://www.corvanevpn.test/terms", false, W::loadHere},
        {"another host on a click", windowRules(), "https://elsewhere.test/", true, W::openOutside},
        {"another host from a script", windowRules(), "https://elsewhere.test/", false, W::ignore},
        {"no host rule", paymentRules(), "https://partner.test/3ds", false, W::loadHere},
        {"mail on a click", paymentRules(), "mailto:pay@partner.test", true, W::openOutside},
        {"mail from a script", paymentRules(), "mailto:pay@partner.test", false, W::ignore},
        {"an application's scheme", paymentRules(), "bankapp://open", true, W::ignore},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decideNewWindow(QUrl(QString::fromUtf8(c.url)), c.clicked, c.rules), c.expected) << c.name;
}

// Payment pages carry sessions in their paths: a refusal names the scheme and host alone.
TEST(WebNavigation, RefusalsAreLoggedWithTheSchemeAndHostAlone) {
    // The capture has to be alive before the decisions below, which are called only for the lines
    // they log.
    test::LogCapture log;
    decideNavigation(
        {QUrl(QStringLiteral("https://elsewhere.test/pay/cs_s3cret?token=s3cret#f")), true, false},
        windowRules());
    decideNewWindow(QUrl(QStringLiteral("https://user:pw@elsewhere.test:8443/open/s3cret?code=s3cret")),
                    false, windowRules());
    decideNavigation({QUrl(QStringLiteral("zoommtg://join/s3cret")), false, false}, windowRules());
    const QStringList lines = log.linesOf(QStringLiteral("com.hollin.corvanevpn.mac.web"));
    // One line for each refusal, in the order of the calls. A different count stops the test
    // before the indexes below are used.
    ASSERT_EQ(lines.size(), 3);
    // The space in front shows the address stands as its own word, with no user or password before
    // the host, and matching the end shows nothing follows it.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" https://elsewhere.test"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" https://elsewhere.test"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" zoommtg://join"))) << lines[2].toStdString();
    // The whole line is searched, so a secret in the wording before the address would fail as
    // well.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("s3cret"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("pw"))) << line.toStdString();
    }
}

TEST(WebNavigation, TitleOfAPageWithoutOneIsEmptyAndTheWindowIsNamedAfterTheApplication) {
    const QUrl url(QStringLiteral("https://www.corvanevpn.test/terms"));
    EXPECT_EQ(pageTitle(QStringLiteral("Terms of Service"), url), QStringLiteral("Terms of Service"));
    EXPECT_EQ(pageTitle(url.toString(), url), QString());
    EXPECT_EQ(pageTitle(QStringLiteral("www.corvanevpn.test/terms"), url), QString());
    EXPECT_EQ(pageTitle({}, url), QString());
    EXPECT_EQ(webPageWindowTitle({}), QStringLiteral("CorvaneVPN"));
    EXPECT_EQ(webPageWindowTitle(QStringLiteral("Privacy")), QStringLiteral("Privacy"));
}

// Scheme, host and path all have to match the website's page, while the query and fragment are
// ignored. One closing slash is accepted, so `/terms/` opens in the application and `/terms//`
// doesn't. A page below, such as `/privacy/cookies`, and a relative address without a host both
// stay out.
TEST(InAppPage, OnlyTheWebsitesPrivacyAndTermsPagesOpenInTheApplication) {
    const QUrl website(QStringLiteral("https://www.corvanevpn.test"));
    const struct {
        const char* url;
        bool inApp;
    } cases[] = {
        {"https://www.corvanevpn.test/privacy", true},
        {"https://www.corvanevpn.test/terms", true},
        {"https://www.corvanevpn.test/terms/", true},
        {"https://www.corvanevpn.test/terms?lang=de#refunds", true},
        {"https://www.corvanevpn.test/privacy/cookies", false},
        {"https://www.corvanevpn.test/", false},
        {"https://www.corvanevpn.test", false},
        {"http://www.corvanevpn.test/privacy", false},
        {"https://elsewhere.test/privacy", false},
        {"https://www.corvanevpn.test/terms//", false},
        {"/privacy", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isInAppPage(QUrl(QString::fromUtf8(c.url)), website), c.inApp) << c.url;
}

} // namespace
} // namespace corvane
