#pragma once

#include "SmartLocation/SmartLocationModel.h"

#include "Support/ManualClock.h"

#include "AwaitTask.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvane::test {

// Answers every probe with the results it holds for the targets' codes and remembers what it was
// asked to probe.
class ScriptedProber final : public LatencyProbing {
public:
    ProbeResults answers;
    QList<QStringList> calls; // the codes of each probing

    QCoro::Task<ProbeResults> probe(QList<ProbeTarget> targets,
                                    std::optional<PhysicalNetwork> network) override;
};

// A location that can be probed and take a connection.
Location place(const char* code, qint64 rank = 1, std::optional<LocationProbe> probe = std::nullopt);
ProbeResult replies(QList<double> ms, std::optional<int> load = std::nullopt);
PhysicalNetwork wifi(const char* interface = "wlan0");
PhysicalNetwork wired(const char* interface = "eth0");

// A model over a manual clock, with the network and the Wi-Fi that the test sets.
class SmartLocationFixture : public ::testing::Test {
protected:
    SmartLocationFixture();

    std::optional<Location> choose(const QList<Location>& locations, bool freeOnly = false) {
        return await(model->choose(locations, freeOnly));
    }
    void lookForFasterLocation(const Location& current, const QList<Location>& locations) {
        await(model->lookForFasterLocation(current, locations, false));
    }
    QStringList telemetry() const {
        return log.linesOf(QStringLiteral("com.hollin.corvanevpn.test.telemetry"));
    }

    ManualClock clock{QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC)};
    std::optional<PhysicalNetwork> network = wifi();
    std::optional<QString> ssid = QStringLiteral("Home");
    std::shared_ptr<ScriptedProber> prober = std::make_shared<ScriptedProber>();
    LogCapture log;
    std::unique_ptr<SmartLocationModel> model;
};

} // namespace corvane::test
