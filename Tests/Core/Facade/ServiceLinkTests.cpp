// Every address the service sends for opening passes the openable-link rule, whichever call
// brings it.

#include "FacadeAccount.h"

#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

// Texts that parse as addresses but would open a local file, run script or leave TLS.
const QStringList kHostileLinks{
    QStringLiteral("file:///etc/passwd"),
    QStringLiteral("javascript:alert(1)"),
    QStringLiteral("http://corvanevpn.com/account"),
    QStringLiteral("ftp://corvanevpn.com/file"),
    QStringLiteral("data:text/html,<script>alert(1)</script>"),
    QStringLiteral("smb://server/share"),
    QStringLiteral("https:///no-host"),
    QStringLiteral("/relative/path"),
};

const QString kGood = QStringLiteral("https://corvanevpn.com/account/security");
const QString kOwnScheme = QStringLiteral("corvanevpn://connect");

// The other fields hold ordinary values, so the link is the one thing that differs from case to
// case.
QJsonObject notificationWithLink(const QString& link) {
    return {{"body", "Body"},        {"category", "security"}, {"createdAt", "2027-05-01T09:30:00Z"},
            {"id", "n-1"},           {"link", link},           {"read", false},
            {"title", "New sign-in"}};
}

QJsonObject referralWithLink(const QString& link) {
    return {{"balanceBytes", 0}, {"canClaim", false},       {"cap", 10},
            {"capped", false},   {"code", "ADA1"},          {"converted", 0},
            {"earnedBytes", 0},  {"enabled", true},         {"freeMonthsEarned", 0},
            {"invited", 0},      {"invites", QJsonArray{}}, {"link", link},
            {"pending", 0},      {"rewardBytes", 0}};
}

// Each helper scripts the server's reply and then makes the real API call, so the link goes
// through the same decoding as in the app. The tests call the helpers in a loop, which relies on
// each call getting the reply scripted just before it.
class LinkCalls : public SignedInAccount {
protected:
    std::optional<QUrl> inboxLink(const QString& link) {
        a.server.on(
            "GET", QStringLiteral("/v1/notifications"),
            ScriptedResponse::json(
                200,
                QJsonDocument(QJsonObject{
                    {"data", QJsonArray{notificationWithLink(link)}},
                    {"meta", QJsonObject{{"lastPage", 1}, {"page", 1}, {"perPage", 20}, {"total", 1}}}})));
        // value(0) gives a default item for an empty list instead of asserting, so a reply without
        // items doesn't abort the run.
        return await(a.api->listNotifications(1, 20, false)).items.value(0).link;
    }
    QUrl referralLink(const QString& link) {
        a.server.on("GET", QStringLiteral("/v1/me/referral"), dataResponse(200, referralWithLink(link)));
        return await(a.api->getReferral()).link;
    }
    // The same link goes into both store fields, so one call covers the two conversions.
    WebPayments webPayments(const QString& link) {
        a.server.on("GET", QStringLiteral("/v1/web-payments"),
                    dataResponse(200, QJsonObject{{"enabled", true},
                                                  {"notice", ""},
                                                  {"appStoreUrl", link},
                                                  {"googlePlayUrl", link}}));
        return await(a.api->getWebPayments());
    }
    // Hands back the task without awaiting it, because one test needs the exception it ends with
    // and the other its value.
    QCoro::Task<std::pair<QUrl, QString>> providerStart(const QString& link) {
        a.server.on("POST", QStringLiteral("/v1/auth/oauth/google"),
                    dataResponse(200, QJsonObject{{"authorizationUrl", link}, {"state", "st"}}));
        return a.api->startGoogleSignIn(QUrl(QStringLiteral("corvanevpn://auth/google")));
    }
};

} // namespace

TEST_F(LinkCalls, AHostileLinkReadsAsNoLinkInEveryConversion) {
    // The referral link is a plain QUrl with no empty state of its own, so a refused one is
    // replaced by the website's address. The inbox and store links are optional and become nullopt
    // instead.
    const QUrl website(QStringLiteral("https://corvanevpn.com"));
    for (const QString& link : kHostileLinks) {
        SCOPED_TRACE(link.toStdString());
        EXPECT_EQ(inboxLink(link), std::nullopt);
        EXPECT_EQ(referralLink(link), website);
        const WebPayments payments = webPayments(link);
        EXPECT_EQ(payments.appStoreURL, std::nullopt);
        EXPECT_EQ(payments.googlePlayURL, std::nullopt);
        // A sign-in can't go on without its authorization address, so here a refused link fails
        // the whole call rather than being left out.
        EXPECT_EQ(errorOf<APIProblem>(providerStart(link)).type, QStringLiteral("unexpected_response"));
    }
}

TEST_F(LinkCalls, WebLinksOverTLSAndTheAppsOwnSchemeStay) {
    // The rule is not "https only": the app's own scheme has to pass as well, and both links must
    // come through unchanged.
    for (const QString& link : {kGood, kOwnScheme}) {
        SCOPED_TRACE(link.toStdString());
        EXPECT_EQ(inboxLink(link), QUrl(link));
        EXPECT_EQ(referralLink(link), QUrl(link));
        EXPECT_EQ(webPayments(link).appStoreURL, QUrl(link));
        EXPECT_EQ(await(providerStart(link)).first, QUrl(link));
    }
}
