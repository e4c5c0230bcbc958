#pragma once

// A protection model on the real facade against a local service, with the application model's
// context in a field the test sets, a tunnel driver that records the protection messages and a
// block-page service on a second local server.

#include "RecordingTunnel.h"

#include "Protection/ProtectionModel.h"

#include "Preferences/Preferences.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Support/ManualClock.h"
#include "Tasks/Launch.h"

#include "AwaitTask.h"
#include "LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QJsonObject>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace corvane::protectiontest {

using test::LocalHTTPServer;
using test::ScriptedResponse;

inline const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
inline const QString kDeviceID = QStringLiteral("d-1");
inline const QString kDevicePath = QStringLiteral("/v1/devices/d-1");

// A device record of the service, with the protection fields given.
QJsonObject deviceJson(const QJsonObject& protection = {});
Device device(std::optional<DeviceProtection> protection);
ScriptedResponse dataResponse(int status, const QJsonValue& data);

class ProtectionFixture : public ::testing::Test {
protected:
    ProtectionFixture();
    ~ProtectionFixture() override;

    LocalHTTPServer service;
    LocalHTTPServer blockPage;
    std::shared_ptr<SessionStore> session;
    std::unique_ptr<CorvaneVPNAPI> api;
    ManualClock clock{kNow};
    RecordingTunnel tunnel;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<ProtectionModel> model;

    // What the application model would answer now.
    ProtectionModel::Context context;
    QList<Device> updatedDevices;
    int tunnelOptionsPushes = 0;

    // Registered, connected, with a device whose stored level is standard and filter off.
    void connectDevice();
    // Runs the event loop until the service has received a request of that method and path.
    void awaitRequest(LocalHTTPServer& server, const QByteArray& method, const QString& path);
    // Runs the event loop until the model's signal has fired.
    template <typename Signal> void awaitSignal(Signal signal);
    QList<test::RecordedRequest> patches() const { return service.requests("PATCH", kDevicePath); }
};

template <typename Signal> void ProtectionFixture::awaitSignal(Signal signal) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(model.get(), signal, &loop, &QEventLoop::quit);
    timer.start(std::chrono::seconds(10));
    loop.exec();
    ASSERT_TRUE(timer.isActive()) << "the signal did not fire in time";
}

} // namespace corvane::protectiontest
