// The recently blocked sites from the block-page service inside the tunnel, and the service's
// site checks and reports.

#include "Protection/ProtectionModel.h"

#include "Model/FailureLog.h"

#include "Preferences/Preferences.h"
#include "Tunnel/TunnelDriver.h"

#include "Facade/Interfaces/DevicesAPI.h"
#include "Problems/APIProblem.h"
#include "Tunnel/SiteName.h"

#include <QPointer>

namespace corvane {

const QString ProtectionModel::encryptedDNSNote = QStringLiteral(
    "Browsers and apps that use their own encrypted DNS, such as Chrome or Firefox Secure DNS, skip these "
    "filters. Turn those off to be protected.");
const QString ProtectionModel::phishingLimitsNote = QStringLiteral(
    "Phishing protection blocks known bad sites by name. It can't stop every phishing page, especially on "
    "large shared services. On secure (HTTPS) sites a block shows as a certificate warning naming "
    "CorvaneVPN.");
const QString ProtectionModel::siteNamePrompt = QStringLiteral("Enter a site, like example.com.");

// Stores the choice first, then tells the tunnel, then the block-page service if connected. A
// failure at the tunnel or the service is noted and doesn't undo the stored choice.
QCoro::Task<void> ProtectionModel::setShowRecentBlocks(bool on) {
    m_preferences->setShowRecentBlocks(on);
    m_onTunnelOptionsChanged();
    // The model may be destroyed while the coroutine waits; the guard turns null then, and members
    // must not be touched after that.
    QPointer<ProtectionModel> self(this);
    try {
        co_await m_tunnel->setShowRecentBlocks(on);
    } catch (...) {
        noteFailure(QStringLiteral("recent-blocks switch for the extension"));
    }
    if (!self)
        co_return;

    // The connection is read after the wait, since it may have changed meanwhile. When
    // disconnected the service isn't asked, but switching off still empties the list.
    if (!context().connected) {
        if (!on)
            setRecentBlocks({});
        co_return;
    }
    const BlockPage page = m_makeBlockPage();
    try {
        if (on)
            co_await page.optIn();
        else
            co_await page.optOut();
    } catch (...) {
        // The service learns the choice again with the next load, or keeps no list without it.
        noteFailure(QStringLiteral("recent-blocks choice at the service"));
    }
    // Switching on ends here without loading anything. Switching off clears the list even if the
    // opt-out failed, so no old sites stay on view.
    if (!self || on)
        co_return;
    setRecentBlocks({});
    setRecentBlocksError(std::nullopt);
}

// Opts in, then reads the list, and shows either the blocks or a fixed error text. With the
// preference off it empties the list and contacts nobody.
QCoro::Task<void> ProtectionModel::loadRecentBlocks() {
    if (!m_preferences->showRecentBlocks()) {
        setRecentBlocks({});
        co_return;
    }
    if (!context().connected) {
        // The blocks loaded earlier are kept beside this error.
        setRecentBlocksError(QStringLiteral("Connect to see sites blocked on this device."));
        co_return;
    }
    // Set after the early returns above, so those paths have no flag to clear.
    setLoadingRecentBlocks(true);
    const BlockPage page = m_makeBlockPage();
    QPointer<ProtectionModel> self(this);
    try {
        co_await page.optIn();
    } catch (...) {
        // Opted in already, or the read below tells what is wrong.
        noteFailure(QStringLiteral("recent-blocks opt-in"));
    }
    // The optional tells an empty list, which is a success and clears the error, from a read that
    // failed.
    std::optional<QList<RecentBlock>> blocks;
    QString failure;
    try {
        blocks = co_await page.recentBlocks();
    } catch (const std::exception& error) {
        // The detail goes to the log; the person sees the general sentence below.
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!self)
        co_return;
    if (blocks) {
        setRecentBlocks(std::move(*blocks));
        setRecentBlocksError(std::nullopt);
    } else {
        m_log.error(QStringLiteral("recent blocks: %1"), {platform::publicValue(failure)});
        setRecentBlocksError(
            QStringLiteral("Couldn't reach your server's list of blocked sites. Try again in a moment."));
    }
    // Both outcomes reach this line; the one exit that skips it after the flag is set is the model
    // being gone.
    setLoadingRecentBlocks(false);
}

// Input that is no host name fails before any request, and the service gets the normalised name,
// not the typed text. Exceptions from the request become a Failed result.
QCoro::Task<ProtectionModel::CheckResult> ProtectionModel::check(QString domain) {
    const std::optional<QString> site = SiteName::normalized(domain);
    if (!site)
        co_return CheckResult::failed(siteNamePrompt);
    // Read before the wait. Nothing after it uses a member of the model, which is why there is no
    // QPointer guard here, unlike in loadRecentBlocks().
    DevicesAPI* api = m_api;
    try {
        ThreatCheck answer = co_await api->checkThreat(*site);
        if (answer.blocked)
            co_return CheckResult::blocked(std::move(answer));
        co_return CheckResult::notBlocked(std::move(answer.domain));
    } catch (const APIProblem& problem) {
        // A rate limit gets its own text and isn't noted as a failure; other problems are noted
        // and fall through to the general text at the end.
        if (problem.isRateLimited())
            co_return CheckResult::failed(QStringLiteral("That's a lot of checks. Try again in an hour."));
        noteFailure(QStringLiteral("site check"));
    } catch (...) {
        noteFailure(QStringLiteral("site check"));
    }
    co_return CheckResult::failed(QStringLiteral("Couldn't check that site. Try again."));
}

// Works like check(), but with the result turned round: an empty optional is success and a text is
// the reason for failure, including the prompt for a name that can't be normalised.
QCoro::Task<std::optional<QString>> ProtectionModel::report(QString domain, ThreatReportKind kind,
                                                            std::optional<BlockZone> zone,
                                                            std::optional<QString> note) {
    const std::optional<QString> site = SiteName::normalized(domain);
    if (!site)
        co_return siteNamePrompt;
    DevicesAPI* api = m_api;
    try {
        // The note is moved into the request, so it can't be used again afterwards, for instance
        // for a retry.
        co_await api->reportThreat(*site, kind, zone, std::move(note));
        co_return std::nullopt;
    } catch (const APIProblem& problem) {
        if (problem.isRateLimited())
            co_return QStringLiteral("You've sent a lot of reports today. Try again tomorrow.");
        noteFailure(QStringLiteral("site report"));
    } catch (...) {
        noteFailure(QStringLiteral("site report"));
    }
    co_return QStringLiteral("Couldn't send the report. Try again.");
}

} // namespace corvane
