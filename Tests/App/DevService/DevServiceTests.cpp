// The development service, run as its own program, through the real facade: what the run command
// and the model's tests rely on.

#include "DevServiceFixture.h"

#include "AwaitTask.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Keys/Curve25519.h"
#include "Facade/Session/SessionError.h"
#include "Facade/Session/SessionStore.h"
#include "Probing/ProbePacket.h"
#include "Problems/APIProblem.h"
#include "Secrets/InMemorySecretStore.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>

#include <algorithm>

namespace corvane {
namespace {

using test::DevServiceProcess;
using test::rawRequest;

using test::DevService;
const QString& kEmail = test::kDevServiceEmail;

TEST_F(DevService, SignsInWithThePrintedCodeOnly) {
    // The code has to be requested first, as signInCode reads what the service printed for this
    // address.
    test::await(api->requestOtp(kEmail));
    const QString code = service.signInCode(kEmail);
    ASSERT_EQ(code.size(), 6);
    // The wrong code must differ from the real one, whatever that is: 000000 serves unless it
    // happens to be the code, and then 111111 does.
    const QString wrong =
        code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    const auto refused = test::errorOf<APIProblem>(api->verifyOtp(kEmail, wrong, false));
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.type, QStringLiteral("invalid_code"));

    // The same code still works after the refused attempt, so one wrong entry doesn't use it up.
    const SignInStep step = test::await(api->verifyOtp(kEmail, code, false));
    ASSERT_TRUE(std::holds_alternative<SignInStep::SignedIn>(step.value));
    EXPECT_EQ(test::await(api->getMe()).email, kEmail);
    // A code is good once.
    EXPECT_EQ(test::errorOf<APIProblem>(api->verifyOtp(kEmail, code, false)).status, 400);
}

TEST_F(DevService, ARegisteredDeviceIsListedAndItsNewNameSticks) {
    signIn();
    // Counted before anything is added, so the later checks compare with seeded + 1 and don't
    // depend on how many devices the seed holds.
    const qsizetype seeded = test::await(api->listDevices()).devices.size();
    EXPECT_GE(seeded, 1);

    const Device added =
        test::await(api->registerDevice(QStringLiteral("Test computer"), newPublicKey(), "1.0.0"));
    DeviceList list = test::await(api->listDevices());
    ASSERT_EQ(list.devices.size(), seeded + 1);
    EXPECT_TRUE(std::any_of(list.devices.cbegin(), list.devices.cend(),
                            [&](const Device& d) { return d.id == added.id; }));
    // Every device carries its protection settings, so the protection page has something to show.
    for (const Device& device : list.devices)
        EXPECT_EQ(device.protection, DeviceProtection(false, PhishingProtection::standard))
            << device.name.toStdString();
    // The two settings given here both differ from the values checked above, so an update that was
    // ignored would show.
    const Device filtered =
        test::await(api->updateDevice(added.id, std::nullopt, true, PhishingProtection::strict));
    EXPECT_EQ(filtered.protection, DeviceProtection(true, PhishingProtection::strict));

    test::await(api->renameDevice(added.id, QStringLiteral("Desk")));
    list = test::await(api->listDevices());
    const auto renamed = std::find_if(list.devices.cbegin(), list.devices.cend(),
                                      [&](const Device& d) { return d.id == added.id; });
    // Stops the test when the device is missing, as the next line dereferences the iterator.
    ASSERT_NE(renamed, list.devices.cend());
    EXPECT_EQ(renamed->name, QStringLiteral("Desk"));

    // Not a WireGuard key: refused, nothing added.
    EXPECT_EQ(
        test::errorOf<APIProblem>(api->registerDevice(QStringLiteral("Bad"), QStringLiteral("AAAA"), "1.0.0"))
            .status,
        400);
    EXPECT_EQ(test::await(api->listDevices()).devices.size(), seeded + 1);
}

TEST_F(DevService, LocationsProbeOverLoopbackAndConfigsCarryRealKeys) {
    signIn();
    const QList<Location> locations = test::await(api->listLocations());
    // These two checks stop the test before first(), last() and the probe are used below, which
    // need a list with entries and a probe that is present.
    ASSERT_GE(locations.size(), 40);
    ASSERT_TRUE(locations.first().probe.has_value());

    // The probe port echoes the request's nonce with a load.
    QUdpSocket socket;
    // Port 0 lets the system pick a free port. The socket is bound before it sends, so the reply
    // has an address to come back to.
    ASSERT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
    const QByteArray nonce = ProbePacket::makeNonce();
    socket.writeDatagram(ProbePacket::request(nonce), QHostAddress(locations.first().probe->host),
                         quint16(locations.first().probe->port));
    // The spy may be made after the request is sent: readyRead is emitted from the event loop,
    // which runs only once wait() is called, so an early reply isn't missed.
    QSignalSpy arrived(&socket, &QUdpSocket::readyRead);
    ASSERT_TRUE(arrived.wait(5000));
    const auto reply = ProbePacket::parseReply(socket.receiveDatagram().data());
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->nonce, nonce);

    // A config is issued for a registered device, so one is added first; its id must come back in
    // the config.
    const Device device =
        test::await(api->registerDevice(QStringLiteral("Test computer"), newPublicKey(), "1.0.0"));
    const DeviceConfig config =
        test::await(api->issueDeviceConfig(device.id, locations.last().code, std::nullopt));
    ASSERT_FALSE(config.peers.isEmpty());
    // fromBase64 skips characters outside its alphabet by default, so the decoded length is what
    // tells a whole key from a placeholder: 44 characters of Base64 give 32 bytes.
    EXPECT_EQ(QByteArray::fromBase64(config.peers.first().publicKey.toLatin1()).size(),
              Curve25519PublicKey::size);
    EXPECT_EQ(config.deviceID, device.id);

    // The device is a valid one here, so the 404 is about the location code.
    EXPECT_EQ(
        test::errorOf<APIProblem>(api->issueDeviceConfig(device.id, QStringLiteral("nowhere"), std::nullopt))
            .status,
        404);
}

TEST_F(DevService, ACheckoutMovesFromAwaitingPaymentToPaidAndChangesThePlan) {
    signIn();
    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::changePlan;
    order.currency = QStringLiteral("USD");
    order.planCode = QStringLiteral("plus");
    order.interval = BillingInterval::year;

    const Checkout created = test::await(api->createCheckout(order, std::nullopt, false));
    EXPECT_EQ(created.status, Checkout::Status::awaitingPayment);
    // Reading the checkout before it is confirmed doesn't move it on. Confirming answers with
    // processing, and the next read already gives paid, so a caller that polls sees each state in
    // turn without a wait.
    EXPECT_EQ(test::await(api->getCheckout(created.id)).status, Checkout::Status::awaitingPayment);
    EXPECT_EQ(test::await(api->confirmCheckout(created.id)).status, Checkout::Status::processing);
    EXPECT_EQ(test::await(api->getCheckout(created.id)).status, Checkout::Status::paid);

    // The plan is read from the subscription and not from the checkout, which shows that the
    // payment took effect on the account.
    const std::optional<Subscription> subscription = test::await(api->getSubscription());
    ASSERT_TRUE(subscription.has_value());
    EXPECT_EQ(subscription->planCode, QStringLiteral("plus"));
}

TEST_F(DevService, SignOutEndsBothTokensAtTheService) {
    signIn();
    // Both tokens are copied before signing out, as the requests after it have to present them
    // again.
    const QString access = session->accessToken().value().value;
    const QString refresh = secrets->readString(Secret::refreshToken).value();
    // The raw request goes past the facade and its session, so the answer is the service's own
    // view of the token. The 200 here is what makes the 401 after logout mean that signing out
    // ended it.
    ASSERT_EQ(rawRequest(service.baseURL(), "GET", QStringLiteral("/me"), access).status, 200);

    test::await(api->logout());

    EXPECT_EQ(rawRequest(service.baseURL(), "GET", QStringLiteral("/me"), access).status, 401);
    // The refresh token travels in the body and no bearer is given, so this 401 concerns the
    // refresh token alone.
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("refreshToken"), refresh}}).toJson();
    EXPECT_EQ(rawRequest(service.baseURL(), "POST", QStringLiteral("/auth/refresh"), {}, body).status, 401);
}

TEST_F(DevService, AnswersEveryOtherRequestWithAProblemDocument) {
    signIn();
    // An operation of the table it doesn't implement: a store's transactions can't be checked here.
    const auto unimplemented =
        test::errorOf<APIProblem>(api->syncAppStoreTransaction(QStringLiteral("signed")));
    EXPECT_EQ(unimplemented.status, 501);
    EXPECT_EQ(unimplemented.type, QStringLiteral("not_implemented"));

    const QString access = session->accessToken().value().value;
    // One raw request and the status it must get. The rows that expect 501, 404 and 400 carry a
    // valid token, so that the refusal comes from the path or the body and not from the sign-in
    // check.
    struct Case {
        QByteArray method;
        QString path;
        QString bearer;
        int status;
    };
    const Case cases[] = {
        {"POST", QStringLiteral("/subscription/app-store"), access, 501},
        {"GET", QStringLiteral("/devices"), {}, 401},
        {"GET", QStringLiteral("/devices"), QStringLiteral("made-up"), 401},
        {"GET", QStringLiteral("/no-such-thing"), access, 404},
        {"POST", QStringLiteral("/devices"), access, 400}, // no body
    };
    for (const Case& c : cases) {
        const test::RawAnswer answer = rawRequest(service.baseURL(), c.method, c.path, c.bearer);
        EXPECT_EQ(answer.status, c.status) << c.method.constData() << " " << c.path.toStdString();
        EXPECT_EQ(answer.contentType, "application/problem+json") << c.path.toStdString();
        // The status is also repeated inside the problem document, and the two must agree.
        EXPECT_EQ(answer.json.object().value(QStringLiteral("status")).toInt(), c.status);
    }
}

// Starts the service with one operation set to fail, written as its name and the status to answer
// with. The arguments go to the base constructor, so they are fixed before any test body runs.
class DevServiceFailing : public DevService {
protected:
    DevServiceFailing() : DevService({QStringLiteral("--fail"), QStringLiteral("listDevices=503")}) {}
};

// Signing in and listing the locations must still work, which shows that the failure is bound to
// listDevices and doesn't spread to the rest of the service.
TEST_F(DevServiceFailing, FailsTheNamedOperationOnly) {
    signIn();
    const auto failure = test::errorOf<APIProblem>(api->listDevices());
    EXPECT_EQ(failure.status, 503);
    EXPECT_EQ(failure.type, QStringLiteral("service_busy"));
    EXPECT_FALSE(test::await(api->listLocations()).isEmpty());
}

} // namespace
} // namespace corvane
