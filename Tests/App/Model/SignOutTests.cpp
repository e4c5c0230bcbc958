#include "AccountService.h"

#include "Problems/APIProblem.h"

#include "AwaitTask.h"

namespace corvane::test {
namespace {

class SignOut : public AccountTest {
protected:
    SignOut() { await(model->startSession()); }

    void expectNoDeviceSecrets() {
        for (Secret secret :
             {Secret::devicePrivateKey, Secret::deviceID, Secret::deviceConfigToken, Secret::deviceOwner})
            EXPECT_FALSE(secrets->read(secret).has_value()) << rawValue(secret).toStdString();
    }
};

TEST_F(SignOut, RemovesTheDeviceLogsOutAndForgetsEverything) {
    await(model->signOut());

    EXPECT_EQ(count("DELETE", "/v1/devices/d-new"), 1);
    EXPECT_EQ(count("POST", "/v1/auth/logout"), 1);
    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    EXPECT_EQ(model->user(), std::nullopt);
    expectNoDeviceSecrets();
    EXPECT_FALSE(secrets->read(Secret::refreshToken).has_value());
}

TEST_F(SignOut, AnUnreachableServiceStillEndsTheSessionLocally) {
    server.on("DELETE", QStringLiteral("/v1/devices/d-new"), ScriptedResponse::problem(503, "unavailable"));
    server.on("POST", QStringLiteral("/v1/auth/logout"), ScriptedResponse::problem(503, "unavailable"));

    await(model->signOut());

    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    expectNoDeviceSecrets();
}

// A locked keychain that refuses one deletion: the others still go, and what stayed goes at the
// next start, before anything is registered with it.
TEST_F(SignOut, ADeletionThatFailsLeavesNothingUsableAndIsRetriedAtTheNextStart) {
    const QByteArray oldKey = secrets->read(Secret::devicePrivateKey).value();
    secrets->failingDeletes = {Secret::devicePrivateKey};

    await(model->signOut());

    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    EXPECT_FALSE(secrets->read(Secret::deviceID).has_value());
    EXPECT_FALSE(secrets->read(Secret::deviceConfigToken).has_value());
    EXPECT_EQ(secrets->read(Secret::devicePrivateKey), oldKey);

    // Still refused at the next start: nothing is registered with the old key.
    signIn();
    await(model->startSession());
    EXPECT_EQ(count("POST", "/v1/devices"), 1);
    EXPECT_EQ(model->deviceID(), std::nullopt);

    // Accepted later: the old key goes first and the computer registers with a new one.
    secrets->failingDeletes.clear();
    await(model->refresh());
    EXPECT_EQ(count("POST", "/v1/devices"), 2);
    EXPECT_NE(secrets->read(Secret::devicePrivateKey), oldKey);
    EXPECT_EQ(model->deviceID(), registered);
}

TEST_F(SignOut, ARefusedDeletionChangesNothing) {
    server.on("DELETE", QStringLiteral("/v1/me"), ScriptedResponse::problem(409, "conflict"));
    const std::optional<QByteArray> key = secrets->read(Secret::devicePrivateKey);

    EXPECT_EQ(errorOf<APIProblem>(model->deleteProfile()).status, 409);

    EXPECT_EQ(model->phase(), AppModel::Phase::needsPermission);
    EXPECT_EQ(model->deviceID(), registered);
    EXPECT_TRUE(model->user().has_value());
    EXPECT_EQ(secrets->read(Secret::devicePrivateKey), key);
    EXPECT_EQ(count("POST", "/v1/auth/logout"), 0);
}

TEST_F(SignOut, AnAcceptedDeletionForgetsEverySecretEvenWhenOneDeletionFails) {
    secrets->failingDeletes = {Secret::deviceID};

    await(model->deleteProfile());

    EXPECT_EQ(count("DELETE", "/v1/devices/d-new"), 0);
    EXPECT_EQ(count("POST", "/v1/auth/logout"), 1);
    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    EXPECT_FALSE(secrets->read(Secret::devicePrivateKey).has_value());
    EXPECT_FALSE(secrets->read(Secret::deviceConfigToken).has_value());
    EXPECT_TRUE(secrets->read(Secret::deviceID).has_value());

    secrets->failingDeletes.clear();
    signIn();
    await(model->startSession());
    EXPECT_EQ(model->deviceID(), registered);
    EXPECT_EQ(count("POST", "/v1/devices"), 2);
}

} // namespace
} // namespace corvane::test
