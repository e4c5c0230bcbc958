/*
 * Checks how a web address is given a handoff token, so that a signed-in person arrives at the
 * dashboard signed in. The fixture seeds a signed-in model and scripts the endpoint that hands out
 * tokens; each test resolves addresses and compares what comes back. Most also count the requests
 * the server saw, because an address that gets no token must not cause one to be made. When there
 * is no user, another origin or a failed request, the address comes back as it was given.
 */
#include "../Model/ModelFixture.h"

#include "Links/Links.h"
#include "Links/WebHandoffLink.h"

#include "AwaitTask.h"

#include <QJsonObject>
#include <QUrlQuery>

namespace corvane::test {
namespace {

const QUrl kDashboard(QStringLiteral("https://corvanevpn.com/account"));

// The token sits under data; an answer with status 200 but no token there counts as a failure
// further down.
ScriptedResponse handoff(const char* token) {
    return ScriptedResponse::json(
        200, QJsonDocument(QJsonObject{
                 {"data", QJsonObject{{"expiresAt", "2026-05-01T08:01:00Z"}, {"token", token}}}}));
}

// The token holds a slash, a plus and an equals sign on purpose: each must be escaped in the
// query, and a bare plus is read as a space by many form decoders.
class WebHandoff : public ModelTest {
protected:
    WebHandoff() {
        model->seed(registeredPaid());
        server.on("POST", QStringLiteral("/v1/auth/handoff"), handoff("tok/1+="));
    }

    QUrl resolve(const QString& address) {
        return await(WebHandoffLink::resolve(QUrl(address), *model, kDashboard));
    }
    // Counts every handoff request since the test began, so the expected number is a total over
    // the loop.
    qsizetype handoffRequests() const {
        return server.requests("POST", QStringLiteral("/v1/auth/handoff")).size();
    }
};

TEST_F(WebHandoff, ADashboardAddressGetsExactlyOneFreshTokenAtTheEnd) {
    // The token tok/1+= becomes tok%2F1%2B%3D. The other parameters keep their order and their own
    // escapes, such as %20, and the fragment stays behind the query.
    const std::pair<const char*, const char*> cases[] = {
        {"https://corvanevpn.com/account/billing",
         "https://corvanevpn.com/account/billing?handoff=tok%2F1%2B%3D"},
        {"https://corvanevpn.com/account?b=2&a=x%20y",
         "https://corvanevpn.com/account?b=2&a=x%20y&handoff=tok%2F1%2B%3D"},
        // Tokens already on the address are dropped, whatever they held.
        {"https://corvanevpn.com/account?handoff=old&plan=pro&handoff=older#top",
         "https://corvanevpn.com/account?plan=pro&handoff=tok%2F1%2B%3D#top"},
    };
    for (const auto& [address, expected] : cases) {
        const QUrl url = resolve(QString::fromLatin1(address));
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromLatin1(expected)) << address;
        EXPECT_EQ(QUrlQuery(url).allQueryItemValues(QStringLiteral("handoff"), QUrl::FullyDecoded),
                  QStringList{QStringLiteral("tok/1+=")});
    }
    // Three addresses make three requests: a token isn't kept for the next address.
    EXPECT_EQ(handoffRequests(), 3);
}

TEST_F(WebHandoff, AnyOtherOriginComesBackUnchangedWithoutARequest) {
    // Scheme, host and port must all match. Comparing only the start or the end of the host would
    // let the first two through; in the third, the part before the @ is a user name and the host
    // is evil.example.
    const char* addresses[] = {
        "https://corvanevpn.com.evil.example/account",
        "https://evilcorvanevpn.com/account",
        "https://corvanevpn.com@evil.example/account",
        "https://corvanevpn.com:8443/account",
        "https://corvanevpn.com:443/account", // no default ports: an explicit one is another origin
        "http://corvanevpn.com/account",
        "https://evil.example/account?handoff=stolen",
        "/account",
    };
    for (const char* address : addresses)
        EXPECT_EQ(resolve(QString::fromLatin1(address)), QUrl(QString::fromLatin1(address))) << address;
    EXPECT_EQ(handoffRequests(), 0);
}

TEST_F(WebHandoff, SignedOutMakesNoRequest) {
    model->setUser(std::nullopt);
    const QString address = QStringLiteral("https://corvanevpn.com/account?handoff=old");
    EXPECT_EQ(resolve(address), QUrl(address));
    EXPECT_EQ(handoffRequests(), 0);
}

TEST_F(WebHandoff, AFailingRequestLeavesTheAddressUnchanged) {
    // The last one succeeds as a request but brings no token.
    const ScriptedResponse failures[] = {
        ScriptedResponse::problem(500, "internal_error"),
        ScriptedResponse::problem(403, "forbidden"),
        ScriptedResponse{200, {}, QByteArray("{\"data\":{}}")},
    };
    const QString address = QStringLiteral("https://corvanevpn.com/account/billing?plan=pro");
    for (const ScriptedResponse& failure : failures) {
        server.on("POST", QStringLiteral("/v1/auth/handoff"), failure);
        EXPECT_EQ(resolve(address), QUrl(address)) << failure.status;
    }
    // One request for each failure, so none is tried again.
    EXPECT_EQ(handoffRequests(), 3);
}

TEST_F(WebHandoff, WithoutADashboardGivenTheLinksOneIsUsed) {
    const QUrl address = Links::dashboard(QStringLiteral("billing"));
    const QUrl url = await(WebHandoffLink::resolve(address, *model));
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("handoff"), QUrl::FullyDecoded),
              QStringLiteral("tok/1+="));
    EXPECT_EQ(url.path(), address.path());
}

} // namespace
} // namespace corvane::test
