/*
 * Builds the records the model tests feed in, and wires an AppModel to a simulated driver, a local
 * server and a manual clock. The variant builders start from a base record and change a few
 * fields, so a team IP or free access differs from its base only there. The ModelTest constructor
 * works from the bottom up: settings, then the preferences and driver over them, the session, the
 * API facade and the model last. The destructor runs down queued and launched work while those
 * services still exist.
 */
#include "ModelFixture.h"

#include "Facade/Session/AccessToken.h"

#include "AwaitTask.h"
#include "Tasks/Launch.h"

namespace corvane::test {

Location place(const char* code, bool freeTier, Location::Capacity capacity, Location::Status status) {
    Location location;
    location.code = QString::fromLatin1(code);
    // The city is derived from the code, so "gb-lon" becomes "City gb-lon" and two locations with
    // different codes never compare equal.
    location.city = QStringLiteral("City ") + location.code;
    location.country = QStringLiteral("Country");
    location.countryCode = QStringLiteral("XX");
    location.freeTier = freeTier;
    location.capacity = capacity;
    location.status = status;
    return location;
}

DedicatedIP dedicatedIP(const char* id, const char* locationCode, DedicatedIP::Status status) {
    DedicatedIP ip;
    ip.id = QString::fromLatin1(id);
    ip.address = QStringLiteral("198.51.100.7");
    ip.locationCode = QString::fromLatin1(locationCode);
    ip.status = status;
    // The owner has the id "u-1", the same as the user in registeredPaid(), so the address belongs
    // to the signed-in user.
    ip.owner = DedicatedIP::Owner::user(QStringLiteral("u-1"), QStringLiteral("Ada"));
    return ip;
}

DedicatedIP teamIP(const char* id, const char* teamName) {
    DedicatedIP ip = dedicatedIP(id);
    ip.owner = DedicatedIP::Owner::team(QStringLiteral("t-1"), QString::fromLatin1(teamName));
    return ip;
}

DedicatedIP residentialIP(const char* id, std::optional<DedicatedIP::UpstreamState> upstream,
                          std::optional<QString> isp) {
    DedicatedIP ip = dedicatedIP(id);
    ip.kind = DedicatedIP::Kind::residential;
    ip.upstreamState = upstream;
    ip.isp = std::move(isp);
    return ip;
}

Access paidAccess() {
    return Access{.active = true,
                  .source = Access::Source::personalPlan,
                  .planName = QStringLiteral("Standard"),
                  .deviceLimit = 5,
                  .devicesUsed = 1};
}

Access freeAccess() {
    Access access = paidAccess();
    access.planName = QStringLiteral("Free");
    access.freeTier = true;
    access.dataAllowance = DataAllowance{.limitBytes = 100, .usedBytes = 10};
    return access;
}

Subscription subscription(const char* planCode, Subscription::Status status) {
    Subscription s;
    s.planCode = QString::fromLatin1(planCode);
    s.status = status;
    return s;
}

ConnectTarget at(const char* code) {
    return ConnectTarget::location(QString::fromLatin1(code));
}

AppModel::Seed registeredPaid() {
    AppModel::Seed seed;
    seed.user = User{.id = QStringLiteral("u-1"), .email = QStringLiteral("ada@example.com")};
    seed.deviceID = QStringLiteral("d-1");
    // The 1 and 5 agree with devicesUsed and deviceLimit in paidAccess(); change them together.
    seed.devices = DeviceList{{Device{.id = QStringLiteral("d-1"), .name = QStringLiteral("Laptop")}}, 1, 5};
    seed.locations = {place("gb-lon", true), place("de-fra"), place("ng-lag")};
    seed.access = paidAccess();
    return seed;
}

ModelTest::ModelTest() {
    settings = std::make_unique<platform::Defaults>(QStringLiteral("test.appmodel"),
                                                    dir.filePath(QStringLiteral("settings.json")));
    preferences = std::make_unique<Preferences>(settings.get(), ServerScope());
    driver = std::make_shared<SimulatedDriver>(settings.get(), clock);
    // The session asks the manual clock each time, so advancing the clock in a test also ages the
    // stored token.
    session = std::make_shared<SessionStore>(secrets, [this] { return clock.now(); });
    signIn();
    api = std::make_shared<CorvaneVPNAPI>(QUrl(server.baseUrl().toString() + QStringLiteral("/v1")), session);
    remakeModel();
}

namespace {

QCoro::Task<> nothing() {
    co_return;
}

QCoro::Task<> settle(CommandHandle handle) {
    co_await handle;
}

} // namespace

// Commands still queued would run in the next test, after this one's driver and clock are gone.
ModelTest::~ModelTest() {
    settleTunnelCommands();
    // Work a test started and left under way (a connect waiting on the keychain's worker) ends
    // while the model and its worker live: torn down first, its wait would never resume.
    finishLaunchedWork(std::chrono::seconds(10));
}

void ModelTest::settleTunnelCommands() {
    // The empty command goes in behind those already queued, so its handle completes once they
    // have run. A test may have destroyed the model itself, hence the check.
    if (model)
        await(settle(model->tunnelCommands().enqueue(nothing)));
}

void ModelTest::signIn() {
    // The access token lasts 3600 seconds from the manual clock: stored at 08:00, it expires at
    // 09:00 UTC.
    corvane::test::await(
        session->store({QStringLiteral("access-1"), clock.now().addSecs(3600)}, QStringLiteral("refresh-1")));
}

void ModelTest::remakeModel() {
    // The old model goes first because destroying a model leaves the driver's callbacks empty.
    // Assigning over it would build the new model before the old one died, and the new one's
    // callbacks could be lost.
    model.reset();
    model = std::make_unique<AppModel>(api, secrets, driver, preferences.get(), platform, clock);
}

} // namespace corvane::test
