// The devices page at 5, 50 and 500 devices, offscreen over the preview model, the list shown in
// full: opening it (made, laid out and painted), a device renamed in the model, and an update (a
// device connects). Each reports the longest stall of the main event loop during the operation
// (stall_ms; goal: one frame, 16 ms) and the heap the operation left held (heap_kb), which should
// grow with the rows on screen rather than with the list. The minute case moves the screen's clock
// on a minute a round, as its minute tick does, so that every device's relative time is told anew.
#include "Views/Devices/DevicesView.h"

#include "Billing/BillingModel.h"
#include "Model/AppModel.h"
#include "Screens/ScreenClock.h"

#include "PageBench.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>

#include <algorithm>
#include <memory>

using namespace corvane;
using bench::settle;

namespace {

DeviceList generated(int count) {
    DeviceList list;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < count; ++i) {
        Device device;
        device.id = QStringLiteral("d%1").arg(i);
        device.name = QStringLiteral("Device %1").arg(i);
        device.platform = i % 3 == 0 ? DevicePlatform::linux : DevicePlatform::ios;
        device.appVersion = QStringLiteral("1.0.%1").arg(i % 10);
        device.state = i % 7 == 1 ? Device::State::connected : Device::State::idle;
        device.lastHandshakeAt = now.addSecs(-60 * i);
        device.createdAt = now.addDays(-i);
        list.devices.append(device);
    }
    list.used = count;
    list.limit = count + 5;
    return list;
}

struct Page {
    explicit Page(int count)
        : model(AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::ready,
                                  QStringLiteral("d0"))),
          billing(std::make_unique<BillingModel>(model->billingHost())) {
        model->setDevices(generated(count));
    }
    void open() {
        view = std::make_unique<DevicesView>(*model, *billing);
        view->resize(760, 900);
        view->show();
        settle(*view);
        // Every device listed.
        if (auto* toggle = view->findChild<QAbstractButton*>(QStringLiteral("devices.listToggle")))
            toggle->click();
        settle(*view);
    }
    std::unique_ptr<AppModel> model;
    std::unique_ptr<BillingModel> billing;
    std::unique_ptr<DevicesView> view;
};

void BM_DevicesOpen(benchmark::State& state) {
    bench::pageApplication("bench_devices_page");
    Page page(int(state.range(0)));
    bench::measureRounds(state, [&] { page.open(); }, {.after = [&] {
                             page.view.reset();
                             QCoreApplication::processEvents();
                         }});
}

// The model changes one device, as a rename's answer or a status refresh does.
template <typename Change> void measureUpdate(benchmark::State& state, Change change) {
    bench::pageApplication("bench_devices_page");
    Page page(int(state.range(0)));
    page.open();
    int round = 0;
    DeviceList devices;
    bench::measureRounds(state,
                         [&] {
                             page.model->setDevices(devices);
                             settle(*page.view);
                         },
                         {.before = [&] {
                             devices = page.model->devices();
                             change(devices.devices[devices.devices.size() / 2], round++);
                         }});
}

void BM_DevicesRename(benchmark::State& state) {
    measureUpdate(state,
                  [](Device& device, int round) { device.name = QStringLiteral("Renamed %1").arg(round); });
}

void BM_DevicesUpdate(benchmark::State& state) {
    measureUpdate(state, [](Device& device, int) {
        device.state =
            device.state == Device::State::connected ? Device::State::idle : Device::State::connected;
    });
}

void BM_DevicesMinute(benchmark::State& state) {
    bench::pageApplication("bench_devices_page");
    Page page(int(state.range(0)));
    page.open();
    auto* clock = page.view->findChild<ScreenClock*>();
    QDateTime now = QDateTime::currentDateTimeUtc();
    bench::measureRounds(state, [&] {
        now = now.addSecs(60);
        clock->setFixedNow(now);
        settle(*page.view);
    });
}

} // namespace

BENCHMARK(BM_DevicesOpen)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DevicesRename)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DevicesUpdate)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DevicesMinute)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
