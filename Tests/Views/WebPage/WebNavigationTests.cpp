#include "Views/WebPage/OpensPagesInApp.h"
#include "Views/WebPage/WebNavigation.h"
#include "Views/WebPage/WebPageWindow.h"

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
        {"form to another host stays", windowRules(), other("https://elsewhere.test/form"), D::allow},
        {"sub-frame of another host", windowRules(), frame("https://frames.test/x"), D::allow},
        {"sub-frame of the browser's own scheme", windowRules(), frame("about:blank"), D::allow},
        {"sub-frame of an application's scheme", windowRules(), frame("zoommtg://join"), D::cancel},
        {"no host rule keeps every https link", paymentRules(), link("https://partner.test/pay"), D::allow},
        {"the payment origin may be http", paymentRules(), other("http://127.0.0.1:8080/checkout/c1/done"),
         D::allow},
        {"another http origin leaves the view", paymentRules(), other("http://partner.test/pay"),
         D::openOutside},
        {"a plain http link of the page window leaves", windowRules(), link("http://www.corvanevpn.test/x"),
         D::openOutside},
        {"an application's scheme is refused", paymentRules(), link("bankapp://pay?x=1"), D::cancel},
        {"a script's file address is refused", paymentRules(), other("file:///etc/passwd"), D::cancel},
    };
    for (const NavigationCase& c : cases)
        EXPECT_EQ(decideNavigation(c.action, c.rules), c.expected) << c.name;
}

TEST(WebNavigation, NewWindowsLoadHereOrLeaveButNeverOpenAWindow) {
    const struct {
        const char* name;
        WebViewRules rules;
        const char* url;
        W expected;
    } cases[] = {
        {"no address", windowRules(), "", W::ignore},
        {"hook takes it over", windowRules([](const QUrl&) { return true; }), "https://www.corvanevpn.test/",
         W::ignore},
        {"same host", windowRules(), "https://www.corvanevpn.test/terms", W::loadHere},
        {"another host", windowRules(), "https://elsewhere.test/", W::openOutside},
        {"no host rule", paymentRules(), "https://partner.test/3ds", W::loadHere},
        {"mail", paymentRules(), "mailto:pay@partner.test", W::openOutside},
        {"an application's scheme", paymentRules(), "bankapp://open", W::ignore},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decideNewWindow(QUrl(QString::fromUtf8(c.url)), c.rules), c.expected) << c.name;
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
