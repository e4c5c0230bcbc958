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

WebViewRules windowRules(NavigationHook hook = {}) {
    return {kPage, kPage.host(), std::move(hook)};
}
WebViewRules paymentRules() {
    return {QUrl(QStringLiteral("http://127.0.0.1:8080/checkout/c1?step=pay")), {}, {}};
}

struct NavigationCase {
    const char* name;
    WebViewRules rules;
    WebNavigationAction action;
    D expected;
};

TEST(WebNavigation, DecidesEveryNavigationByFrameKindHostAndScheme) {
    const auto link = [](const char* url) {
        return WebNavigationAction{QUrl(QString::fromUtf8(url)), true, true, false};
    };
    const auto other = [](const char* url) {
        return WebNavigationAction{QUrl(QString::fromUtf8(url)), true, false, false};
    };
    const auto frame = [](const char* url) {
        return WebNavigationAction{QUrl(QString::fromUtf8(url)), false, true, false};
    };
    const NavigationCase cases[] = {
        {"no address", windowRules(), link(""), D::cancel},
        {"hook takes it over", windowRules([](const QUrl&) { return true; }),
         link("https://www.corvanevpn.test/a"), D::cancel},
        {"own load of the address", windowRules(), {kPage, true, false, true}, D::allow},
        {"link to the same host", windowRules(), link("https://www.corvanevpn.test/terms"), D::allow},
        {"link to another host", windowRules(), link("https://elsewhere.test/"), D::openOutside},
        {"link without a host", windowRules(), link("mailto:help@corvanevpn.test"), D::openOutside},
        {"form, script or redirect to another host", windowRules(), other("https://elsewhere.test/form"),
         D::cancel},
        {"script or redirect to the same host", windowRules(), other("https://www.corvanevpn.test/terms"),
         D::allow},
        {"script or redirect to mail", windowRules(), other("mailto:help@corvanevpn.test"), D::cancel},
        {"script or redirect to plain http of the same host", windowRules(),
         other("http://www.corvanevpn.test/terms"), D::cancel},
        {"sub-frame of another host", windowRules(), frame("https://frames.test/x"), D::allow},
        {"sub-frame of the browser's own scheme", windowRules(), frame("about:blank"), D::allow},
        {"sub-frame of an application's scheme", windowRules(), frame("zoommtg://join"), D::cancel},
        {"no host rule keeps every https link", paymentRules(), link("https://partner.test/pay"), D::allow},
        {"the payment origin may be http", paymentRules(), other("http://127.0.0.1:8080/checkout/c1/done"),
         D::allow},
        {"a script can't hand another http origin to the desktop", paymentRules(),
         other("http://partner.test/pay"), D::cancel},
        {"a clicked link to another http origin leaves the view", paymentRules(),
         link("http://partner.test/pay"), D::openOutside},
        {"no host rule keeps a script's https address", paymentRules(), other("https://partner.test/3ds"),
         D::allow},
        {"a plain http link of the page window leaves", windowRules(), link("http://www.corvanevpn.test/x"),
         D::openOutside},
        {"an application's scheme is refused", paymentRules(), link("bankapp://pay?x=1"), D::cancel},
        {"a script's file address is refused", paymentRules(), other("file:///etc/passwd"), D::cancel},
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

TEST(WebNavigation, RefusalsAreLoggedWithoutTheQuery) {
    test::LogCapture log;
    decideNavigation({QUrl(QStringLiteral("https://elsewhere.test/pay?token=s3cret#f")), true, false, false},
                     windowRules());
    decideNewWindow(QUrl(QStringLiteral("https://user:pw@elsewhere.test/open?code=s3cret")), false,
                    windowRules());
    const QStringList lines = log.linesOf(QStringLiteral("com.hollin.corvanevpn.mac.web"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("https://elsewhere.test/pay"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("https://elsewhere.test/open"))) << lines[1].toStdString();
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
