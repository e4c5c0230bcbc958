#pragma once

// One account of the service on a local server, with the facade that the composition root would
// build for it: its secrets in the Secret Service or in memory, kept apart by the server scope.

#include "FacadeTestOperations.h"
#include "FacadeTestSupport.h"

#include "Facade/ServerScope.h"
#include "Facade/Session/SessionStore.h"
#include "Keychain/KeychainItems.h"
#include "Secrets/KeychainStore.h"

#include "LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <memory>

namespace corvane::facadetest {

using test::LocalHTTPServer;
using test::ScriptedResponse;

enum class StoreKind { keychain, memory };

inline const QDateTime kNow = at(1'800'000'000);

// One server with the facade of one account on it, its secrets kept apart by the server scope as
// the composition root keeps them.
struct Account {
    LocalHTTPServer server;
    QUrl baseURL{server.baseUrl().toString() + QStringLiteral("/v1")};
    std::shared_ptr<SecretStore> secrets;
    std::shared_ptr<SessionStore> session;
    std::unique_ptr<CorvaneVPNAPI> api;

    Account(StoreKind kind, const QString& baseService, SignOutMarker marker = {},
            std::shared_ptr<platform::KeychainItems> items = {}) {
        const QString service = baseService + ServerScope(baseURL).suffix;
        if (kind == StoreKind::keychain)
            secrets =
                std::make_shared<KeychainStore>(service, std::nullopt, std::nullopt, false, std::move(items));
        else
            secrets = std::make_shared<InMemorySecretStore>();
        session = std::make_shared<SessionStore>(
            secrets, [] { return kNow; }, std::move(marker));
        api = std::make_unique<CorvaneVPNAPI>(baseURL, session, QStringLiteral("Test computer"));
        api->installRefresher();
    }
    ~Account() {
        for (Secret secret : allCases<Secret>())
            try {
                secrets->remove(secret);
            } catch (...) {
            }
    }

    void signIn(const QString& refreshToken, qint64 secondsLeft) {
        corvane::test::await(
            session->store({QStringLiteral("access-1"), kNow.addSecs(secondsLeft)}, refreshToken));
    }
    void answerRefresh(const QString& access, const std::optional<QString>& refresh) {
        server.on("POST", QStringLiteral("/v1/auth/refresh"),
                  ScriptedResponse::json(200, sessionDocument(access, refresh, kNow)));
    }
    QList<test::RecordedRequest> refreshRequests() const {
        return server.requests("POST", QStringLiteral("/v1/auth/refresh"));
    }
};

// A signed-in account with its secrets in memory, for the tests of single calls.
class SignedInAccount : public ::testing::Test {
protected:
    Account a{StoreKind::memory, QStringLiteral("com.hollin.corvanevpn.test")};
    SignedInAccount() { a.signIn(QStringLiteral("refresh-1"), 3600); }
};

// {"data": value} answered with the status.
inline ScriptedResponse dataResponse(int status, const QJsonValue& value) {
    return ScriptedResponse::json(status, QJsonDocument(QJsonObject{{"data", value}}));
}

// The one request of that method and path; fails the test when there are more or none.
inline test::RecordedRequest onlyRequest(const Account& account, const QByteArray& method,
                                         const QString& path) {
    const QList<test::RecordedRequest> sent = account.server.requests(method, path);
    EXPECT_EQ(sent.size(), 1) << method.constData() << " " << path.toStdString();
    return sent.isEmpty() ? test::RecordedRequest{} : sent.first();
}

} // namespace corvane::facadetest
