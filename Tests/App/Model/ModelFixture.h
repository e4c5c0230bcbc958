#pragma once

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Tunnel/SimulatedDriver.h"

#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Support/ManualClock.h"

#include "FlakySecretStore.h"
#include "LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace corvane::test {

// Records for the tables: a location, a dedicated IP and the account kinds.
Location place(const char* code, bool freeTier = false,
               Location::Capacity capacity = Location::Capacity::ready,
               Location::Status status = Location::Status::online);
DedicatedIP dedicatedIP(const char* id, const char* locationCode = "gb-lon",
                        DedicatedIP::Status status = DedicatedIP::Status::active);
DedicatedIP teamIP(const char* id, const char* teamName);
DedicatedIP residentialIP(const char* id, std::optional<DedicatedIP::UpstreamState> upstream,
                          std::optional<QString> isp = std::nullopt);
Access paidAccess();
Access freeAccess();
Subscription subscription(const char* planCode, Subscription::Status status = Subscription::Status::active);
ConnectTarget at(const char* code);

// A signed-in, registered, paid computer, disconnected, with three locations and no target.
AppModel::Seed registeredPaid();

// A model over the simulated driver, preferences and secrets in a private folder, a facade on a
// local server and a manual clock.
class ModelTest : public ::testing::Test {
protected:
    ModelTest();
    ~ModelTest() override;

    // A fresh model over the same services (for reading the preferences at start).
    void remakeModel();
    // A stored session, as after a sign-in.
    void signIn();
    // Waits until every tunnel command queued so far has run, those that nobody awaits included.
    void settleTunnelCommands();

    QTemporaryDir dir;
    ManualClock clock{QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC)};
    std::unique_ptr<platform::Defaults> settings;
    std::unique_ptr<Preferences> preferences;
    std::shared_ptr<SimulatedDriver> driver;
    LocalHTTPServer server;
    std::shared_ptr<FlakySecretStore> secrets = std::make_shared<FlakySecretStore>();
    std::shared_ptr<SessionStore> session;
    std::shared_ptr<CorvaneVPNAPI> api;
    AppPlatform platform = AppPlatform::preview(QStringLiteral("computer"));
    std::unique_ptr<AppModel> model;
};

} // namespace corvane::test
