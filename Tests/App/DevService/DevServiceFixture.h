#pragma once

// The development service with the facade of one application on it, signed out; the tests of
// each area sign in through it.

#include "DevServiceProcess.h"

#include "AwaitTask.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Keys/Curve25519.h"
#include "Facade/Session/SessionStore.h"
#include "Secrets/InMemorySecretStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvane::test {

inline const QString kDevServiceEmail = QStringLiteral("someone@example.com");

class DevService : public ::testing::Test {
protected:
    explicit DevService(const QStringList& flags = {}) : service(flags) {}

    void signIn() {
        test::await(api->requestOtp(kDevServiceEmail));
        const QString code = service.signInCode(kDevServiceEmail);
        ASSERT_EQ(code.size(), 6) << "the service printed no code";
        const SignInStep step = test::await(api->verifyOtp(kDevServiceEmail, code, false));
        ASSERT_TRUE(std::holds_alternative<SignInStep::SignedIn>(step.value));
    }

    static QString newPublicKey() {
        return QString::fromLatin1(
            Curve25519PrivateKey::generate().publicKey().rawRepresentation().toBase64());
    }

    // The access token the facade holds, for requests made outside it.
    QString accessToken() const { return session->accessToken().value().value; }

    DevServiceProcess service;
    std::shared_ptr<InMemorySecretStore> secrets = std::make_shared<InMemorySecretStore>();
    std::shared_ptr<SessionStore> session =
        std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
    std::unique_ptr<CorvaneVPNAPI> api = [this] {
        auto facade =
            std::make_unique<CorvaneVPNAPI>(service.baseURL(), session, QStringLiteral("Test computer"));
        facade->installRefresher();
        return facade;
    }();
};

} // namespace corvane::test
