// Pausing phishing protection for a while and resuming it early; the tunnel carries out both.

#include "Protection/ProtectionModel.h"

#include "Model/FailureLog.h"

#include "Tunnel/TunnelDriver.h"

#include "Connection/ProtectionPause.h"

#include <QPointer>

#include <cmath>

namespace corvane {

QCoro::Task<void> ProtectionModel::pause(qint64 minutes) {
    if (const auto reason = pauseBlockedReason()) {
        setMessage(*reason);
        co_return;
    }
    const qint64 length = ProtectionPause::clampedMinutes(minutes);
    const QDateTime end = m_clock->now().addSecs(length * 60);
    const quint64 epoch = m_pauseEpoch;

    QPointer<ProtectionModel> self(this);
    bool accepted = false;
    try {
        accepted = co_await m_tunnel->pauseProtection(end);
    } catch (...) {
        noteFailure(QStringLiteral("protection pause"));
    }
    if (!self)
        co_return;
    if (!accepted) {
        setMessage(QStringLiteral("Couldn't pause phishing protection. Try again."));
        co_return;
    }
    // A resume sent while this pause waited for its answer wins: the tunnel took the resume
    // after the pause, so the pause is over already.
    if (epoch == m_pauseEpoch)
        setRequestedPause(end);
}

QCoro::Task<void> ProtectionModel::resume() {
    ++m_pauseEpoch;
    setRequestedPause(std::nullopt);
    try {
        co_await m_tunnel->resumeProtection();
    } catch (...) {
        noteFailure(QStringLiteral("protection resume"));
    }
}

QString ProtectionModel::pauseQuestion(qint64 minutes) {
    return QStringLiteral("Pause phishing protection on this device for ") + QString::number(minutes) +
           QStringLiteral(" minutes? Sites known for phishing and scams will load.");
}

QString ProtectionModel::resumeText(const QDateTime& until, const QDateTime& now) {
    const double seconds = double(now.msecsTo(until)) / 1000.0;
    qint64 minutes = qint64(std::ceil(seconds / 60.0));
    if (minutes < 2)
        minutes = 1;
    return QStringLiteral("Resumes in ") + QString::number(minutes) + QStringLiteral(" min");
}

} // namespace corvane
