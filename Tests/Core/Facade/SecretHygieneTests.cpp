// No token and no private key may show in the log or in any error text, whatever path a call
// takes: refreshes that succeed, are rejected or fail, problems, transport failures, sign-outs
// whose delete fails, and the device keys.

#include "FacadeTestOperations.h"
#include "FacadeTestSupport.h"

#include "Facade/Keys/DeviceKeys.h"
#include "Facade/Session/SessionStore.h"
#include "Problems/APIProblem.h"

#include "LocalHTTPServer.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QTcpServer>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;
using corvane::test::LocalHTTPServer;
using corvane::test::LogCapture;
using corvane::test::ScriptedResponse;

namespace {

const QDateTime kNow = at(1'800'000'000);

// The text of whatever a task fails with; nothing when it succeeds.
template <typename T> std::optional<QString> errorText(QCoro::Task<T> task) {
    try {
        await(std::move(task));
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

} // namespace

TEST(SecretHygiene, NoTokenOrPrivateKeyReachesTheLogOrAnErrorText) {
    const QStringList secrets{QStringLiteral("acc-7Hq2XvP9"), QStringLiteral("ref-K4mZ8wR1"),
                              QStringLiteral("acc-Bn5Lt0Ye"), QStringLiteral("ref-Uc3Jd6Sa")};
    QStringList texts;
    const LogCapture log;

    LocalHTTPServer server;
    const QUrl baseURL(server.baseUrl().toString() + QStringLiteral("/v1"));
    auto store = std::make_shared<FlakySecretStore>();
    auto session = std::make_shared<SessionStore>(store, [] { return kNow; });
    const CorvaneVPNAPI api(baseURL, session, QStringLiteral("Mac"));
    api.installRefresher();
    server.on("GET", QStringLiteral("/v1/me"),
              ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", userJson()}})));

    // A 401 cured by a refresh whose new refresh token can't be stored.
    corvane::test::await(session->store({secrets[0], kNow.addSecs(3600)}, secrets[1]));
    server.sequence("GET", QStringLiteral("/v1/devices"),
                    {ScriptedResponse::problem(401, "unauthorized", QStringLiteral("token expired"))});
    server.on("POST", QStringLiteral("/v1/auth/refresh"),
              ScriptedResponse::json(200, sessionDocument(secrets[2], secrets[3], kNow)));
    store->failWrites = true;
    texts << errorText(listDevices(api)).value_or(QString());
    store->failWrites = false;

    // A problem, a refresh the service fails, then one it rejects, with a failed delete.
    corvane::test::await(session->store({secrets[0], kNow.addSecs(3600)}, secrets[1]));
    texts << errorText(listDevices(api)).value_or(QString());
    corvane::test::await(session->store({secrets[0], kNow}, secrets[1]));
    server.on("POST", QStringLiteral("/v1/auth/refresh"), ScriptedResponse::problem(503, "service_busy"));
    texts << errorText(myEmail(api)).value_or(QString());
    server.on("POST", QStringLiteral("/v1/auth/refresh"), ScriptedResponse::problem(401, "unauthorized"));
    store->failRemoves = true;
    texts << errorText(myEmail(api)).value_or(QString());
    store->failRemoves = false;

    // A refresh that can't reach the service.
    {
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
        const QUrl goneURL(QStringLiteral("http://127.0.0.1:%1/v1").arg(gone.serverPort()));
        gone.close();
        auto goneSession =
            std::make_shared<SessionStore>(std::make_shared<FlakySecretStore>(), [] { return kNow; });
        const CorvaneVPNAPI unreachable(goneURL, goneSession);
        unreachable.installRefresher();
        corvane::test::await(goneSession->store({secrets[0], kNow}, secrets[1]));
        texts << errorText(myEmail(unreachable)).value_or(QString());
    }

    // The runtime's own failure record, before the facade unwraps it.
    corvane::test::await(session->store({secrets[0], kNow.addSecs(3600)}, secrets[1]));
    try {
        await(facadeClient(api)->send<GetMe>({}));
    } catch (const platform::http::ClientError& error) {
        ADD_FAILURE() << "GET /me was answered 200";
        texts << error.description();
    } catch (...) {
    }
    server.on("GET", QStringLiteral("/v1/me"), ScriptedResponse::problem(403, "forbidden"));
    try {
        await(facadeClient(api)->send<GetMe>({}));
    } catch (const platform::http::ClientError& error) {
        texts << error.description();
    }

    // The device keys and their failures.
    DeviceKeys keys(store);
    const QString privateKey = keys.privateKeyBase64();
    const QString privateKeyHex = QString::fromLatin1(keys.privateKey().rawRepresentation().toHex());
    store->failReads = true;
    try {
        keys.privateKey();
    } catch (const std::exception& error) {
        texts << QString::fromUtf8(error.what());
    }
    store->failReads = false;
    store->items.write(QByteArray::fromBase64(privateKey.toLatin1()).left(31), Secret::devicePrivateKey);
    try {
        keys.privateKey();
    } catch (const std::exception& error) {
        texts << QString::fromUtf8(error.what());
    }

    texts << log.lines();
    EXPECT_GE(log.lines().size(), 4) << "the paths above log their failures";
    for (const QString& text : std::as_const(texts))
        for (const QString& secret : secrets + QStringList{privateKey, privateKeyHex})
            EXPECT_FALSE(text.contains(secret)) << text.toStdString();
}
