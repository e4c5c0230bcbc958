#pragma once

#include "Tunnel/SimulatedDriver.h"

#include <QDateTime>
#include <QStringList>

namespace corvane::protectiontest {

// The tunnel as the protection model sees it: every protection message is recorded; a pause is
// answered as the test says, at once or when the test releases it.
class RecordingTunnel final : public SimulatedDriver {
    Q_OBJECT
public:
    QStringList calls; // "checkPlacement", "pause <end>", "resume", "showRecentBlocks true"
    bool pauseAccepted = true;
    bool holdPause = false;

    QCoro::Task<void> checkPlacement() override;
    QCoro::Task<bool> pauseProtection(QDateTime until) override;
    QCoro::Task<void> resumeProtection() override;
    QCoro::Task<void> setShowRecentBlocks(bool show) override;

    void releasePause() { Q_EMIT pauseReleased(); }

Q_SIGNALS:
    void pauseReleased();
};

} // namespace corvane::protectiontest
