// The application layer takes one area of the service API; a test fakes that area alone.

#include "FacadeAccount.h"

#include "Facade/Interfaces/DevicesAPI.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

// What a devices screen would show: the names, in the service's order.
QCoro::Task<QStringList> deviceNames(const DevicesAPI& devices) {
    // The task works through a reference to the API, so that object must outlive it; both uses in
    // this file await the task within the same expression.
    QCoro::Task<DeviceList> listing = devices.listDevices();
    const DeviceList list = co_await std::move(listing);
    QStringList names;
    for (const Device& device : list.devices)
        names.append(device.name);
    co_return names;
}

// Takes the list by value, so the coroutine frame owns a copy and the fake's list can change
// before the task is awaited.
QCoro::Task<DeviceList> ready(DeviceList list) {
    co_return list;
}

// The co_return is never reached, but it makes this a coroutine: the exception is kept in the task
// and comes out where the task is awaited, not where it is called.
QCoro::Task<> refused() {
    throw std::logic_error("not used by this test");
    co_return;
}

// Awaiting refused() rethrows its logic_error here, so the default-built T is never returned; it
// gives the coroutine the value type its signature needs.
template <typename T> QCoro::Task<T> refusedWith() {
    co_await refused();
    co_return T{};
}

// Answers listDevices from a list the test fills and fails every other call with logic_error once
// awaited, so code that strays beyond listing fails its test instead of working on made-up data.
class FakeDevices final : public DevicesAPI {
public:
    DeviceList list;

    QCoro::Task<DeviceList> listDevices() const override { return ready(list); }
    QCoro::Task<> reportSimulatedUsage(QString, QString, quint64) const override { return refused(); }
    QCoro::Task<Device> registerDevice(QString, QString, QString) const override {
        return refusedWith<Device>();
    }
    QCoro::Task<Device> renameDevice(QString, QString) const override { return refusedWith<Device>(); }
    QCoro::Task<Device> updateDevice(QString, std::optional<QString>, std::optional<bool>,
                                     std::optional<PhishingProtection>) const override {
        return refusedWith<Device>();
    }
    QCoro::Task<ThreatCheck> checkThreat(QString) const override { return refusedWith<ThreatCheck>(); }
    QCoro::Task<QString> reportThreat(QString, ThreatReportKind, std::optional<BlockZone>,
                                      std::optional<QString>) const override {
        return refusedWith<QString>();
    }
    QCoro::Task<> removeDevice(QString) const override { return refused(); }
    QCoro::Task<DeviceConfig> issueDeviceConfig(QString, QString, std::optional<QString>) const override {
        return refusedWith<DeviceConfig>();
    }
    QCoro::Task<DevicePlacement> getDevicePlacement(QString) const override {
        return refusedWith<DevicePlacement>();
    }
    QCoro::Task<DeviceConfigToken> issueDeviceConfigToken(QString) const override {
        return refusedWith<DeviceConfigToken>();
    }
};

} // namespace

// Runs the same deviceNames against the fake and then against the real facade over a scripted
// server.
TEST(NarrowInterfaces, TheFacadeAndAFakeServeTheSameArea) {
    FakeDevices fake;
    Device laptop;
    laptop.name = QStringLiteral("Laptop");
    fake.list.devices = {laptop};
    EXPECT_EQ(await(deviceNames(fake)), QStringList{QStringLiteral("Laptop")});

    Account a{StoreKind::memory, QStringLiteral("com.hollin.corvanevpn.test")};
    a.signIn(QStringLiteral("refresh-1"), 3600);
    // A document of two devices must come back as "Device 0" and "Device 1", in that order.
    a.server.on("GET", QStringLiteral("/v1/devices"), ScriptedResponse::json(200, deviceListDocument(2)));
    EXPECT_EQ(await(deviceNames(*a.api)),
              (QStringList{QStringLiteral("Device 0"), QStringLiteral("Device 1")}));
}
