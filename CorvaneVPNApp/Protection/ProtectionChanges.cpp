// The level and ad-filter changes of the protection model, and the texts of the levels.

#include "Protection/ProtectionModel.h"

#include "Model/FailureLog.h"

#include "Tunnel/TunnelDriver.h"

#include "Facade/Interfaces/DevicesAPI.h"
#include "Problems/APIProblem.h"

#include <QPointer>

namespace corvane {

namespace {

platform::LogValue described(const std::exception& error) {
    return platform::publicValue(QString::fromUtf8(error.what()));
}

// The driver swallows the tunnel's failures; anything else it lets through must not leave the
// save running.
QCoro::Task<void> checkPlacement(TunnelDriver* tunnel) {
    try {
        co_await tunnel->checkPlacement();
    } catch (...) {
        noteFailure(QStringLiteral("placement check"));
    }
}

} // namespace

const QString ProtectionModel::turnOffWarning =
    QStringLiteral("You will no longer be protected from known phishing sites on this device.");
const QString ProtectionModel::strictUnavailableNotice =
    QStringLiteral("Strict isn't available in this location. Using Standard.");
const QString ProtectionModel::adBlockerNote = QStringLiteral(
    "Some sites notice blockers and won't load. Turn the ad blocker off for this device if a site you trust "
    "stops working. It can't block ads served from a site's own domain, such as video ads.");

QString title(PhishingProtection level) {
    switch (level) {
    case PhishingProtection::off:
        return QStringLiteral("Off");
    case PhishingProtection::standard:
        return QStringLiteral("Standard");
    case PhishingProtection::strict:
        return QStringLiteral("Strict");
    }
    // Reached only by a value outside the three enumerators, since each case returns.
    return {};
}

QString summary(PhishingProtection level) {
    switch (level) {
    case PhishingProtection::off:
        return QStringLiteral("No phishing or scam sites are blocked.");
    case PhishingProtection::standard:
        return QStringLiteral("Blocks known phishing, scam and malware sites.");
    case PhishingProtection::strict:
        return QStringLiteral(
            "Also blocks sites registered in the last 2 weeks. Some new, legitimate sites may not load.");
    }
    return {};
}

// Shows the requested state as pending, sends it to the server, then reports the returned device
// or a message. Without a device, or while a save is running, the call does nothing. setLevel uses
// the same m_saving flag, so the two kinds of change never overlap.
QCoro::Task<void> ProtectionModel::setAdFilter(bool on) {
    const Context before = context();
    if (!before.deviceID || m_saving)
        co_return;
    setPendingAdFilter(on);
    setSaving(true);

    // The model can be destroyed while the coroutine is suspended. Members may be touched after a
    // co_await only once self has been checked.
    QPointer<ProtectionModel> self(this);
    DevicesAPI* api = m_api;
    std::optional<Device> updated;
    std::optional<APIProblem> problem;
    QString failure;
    // The handlers only record the outcome, so one lifetime check below covers success and
    // failure. APIProblem must be caught before std::exception, its base, or the plan refusal
    // couldn't be told apart.
    try {
        updated = co_await api->updateDevice(*before.deviceID, std::nullopt, on, std::nullopt);
    } catch (const APIProblem& error) {
        problem = error;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!self)
        co_return;

    if (updated) {
        m_onDeviceUpdated(*updated);
        // The context is read again because the connection may have changed during the request.
        if (context().connected) {
            co_await checkPlacement(m_tunnel);
            if (!self)
                co_return;
        }
    } else if (problem && problem->isAdFilterNotIncluded()) {
        // Keeps the access and plan in force when the refusal arrived, not those from before the
        // request.
        const Context refused = context();
        m_refusedAccess = refused.access;
        m_refusedPlanCode =
            refused.subscription ? std::optional(refused.subscription->planCode) : std::nullopt;
        setAdFilterRefused(true);
        setMessage(QStringLiteral("Ad and tracker blocking isn't included in your plan."));
    } else {
        m_log.error(QStringLiteral("ad blocker: %1"),
                    {problem ? described(*problem) : platform::publicValue(failure)});
        setMessage(QStringLiteral("Couldn't change the ad blocker. Try again."));
    }
    // The pending value is cleared last, after the updated device has been passed on. After a
    // failure, this is what drops the requested state.
    setSaving(false);
    setPendingAdFilter(std::nullopt);
}

QCoro::Task<void> ProtectionModel::setLevel(PhishingProtection requested) {
    const Context before = context();
    if (!before.deviceID || m_saving || requested == level())
        co_return;
    // A level below the team's minimum is refused before anything is pending or sent: with
    // Standard enforced, asking for Off only sets the message ending in "requires at least
    // Standard." The comparison relies on the enumerators being ordered from weakest to strongest.
    if (const auto enforced = enforcement(); enforced && requested < enforced->level) {
        setMessage(enforced->teamName + QStringLiteral(" requires at least ") + title(enforced->level) +
                   QStringLiteral("."));
        co_return;
    }
    setPendingLevel(requested);
    setSaving(true);

    QPointer<ProtectionModel> self(this);
    DevicesAPI* api = m_api;
    std::optional<Device> updated;
    QString failure;
    try {
        // Only the last argument is set here, as only the third is in setAdFilter, so each request
        // carries a single change.
        updated = co_await api->updateDevice(*before.deviceID, std::nullopt, std::nullopt, requested);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!self)
        co_return;

    if (updated) {
        m_onDeviceUpdated(*updated);
        // Done only once the server has accepted the change; after a failed request the requested
        // pause and the epoch stay as they were.
        if (requested == PhishingProtection::off) {
            ++m_pauseEpoch;
            setRequestedPause(std::nullopt);
        }
        if (context().connected) {
            co_await checkPlacement(m_tunnel);
            if (!self)
                co_return;
        }
    } else {
        m_log.error(QStringLiteral("phishing protection: %1"), {platform::publicValue(failure)});
        setMessage(QStringLiteral("Couldn't change phishing protection. Try again."));
    }
    // Reached after success and failure alike, so a failed request doesn't leave m_saving set and
    // block later changes.
    setSaving(false);
    setPendingLevel(std::nullopt);
}

} // namespace corvane
