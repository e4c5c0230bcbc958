/*
 * Compares this build's number with the lowest build the service accepts, and signals when the
 * verdict changes. The constructor reads the number once from the bundle; without a usable number
 * check() returns at once and the need stays none. Otherwise check() passes its throttle, awaits
 * the answer that fetch() requests and decodes, and hands the verdict to setNeed(). m_checking
 * keeps a second check from starting while one waits for its answer.
 */
#include "Shell/AppUpdateCheck.h"

#include "Bundle/Bundle.h"
#include "Facade/CorvaneVPNAPI.h"
#include "HTTP/NetworkTransport.h"
#include "Support/Clock.h"

#include <QPointer>

namespace corvane {

namespace http = platform::http;

namespace {

// The platform this build asks about, as the device registration names it.
const QString versionsPath = QStringLiteral("/apps/linux/versions");
constexpr qint64 maxAnswerBytes = 64 * 1024;

} // namespace

AppUpdateCheck::AppUpdateCheck(QUrl baseURL, std::shared_ptr<http::Transport> urlSession,
                               const platform::Bundle* bundle, Clock* clock, QObject* parent)
    : QObject(parent), m_baseURL(std::move(baseURL)),
      m_urlSession(urlSession ? std::move(urlSession)
                              : CorvaneVPNAPI::defaultURLSession()->withTimeout(requestTimeout)),
      m_clock(clock ? *clock : systemClock()) {
    const auto version = (bundle ? *bundle : platform::Bundle::main()).version();
    if (version)
        m_currentBuild = buildNumber(*version);
}

// "+42" gives 42, while "", "-" and "1.2" give nothing. Digits that don't fit in 64 bits pass the
// loop but fail in toLongLong, so they give nothing too.
std::optional<qint64> AppUpdateCheck::buildNumber(const QString& text) {
    // A sign at most, then ASCII digits only; checked by hand, as the start needs no expression engine.
    const qsizetype digits = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() == digits)
        return std::nullopt;
    for (qsizetype at = digits; at < text.size(); ++at)
        if (text.at(at) < QLatin1Char('0') || text.at(at) > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QCoro::Task<> AppUpdateCheck::check(bool force) {
    if (!m_currentBuild || m_checking)
        co_return;
    const QDateTime now = m_clock.now();
    // With the last check 3599 seconds ago an unforced call stops here; at 3600 it goes on. A
    // required verdict skips the wait, so a lowered minimum is noticed at the next call.
    if (!force && m_need != AppUpdateNeed::required && m_lastCheck &&
        m_lastCheck->secsTo(now) < throttleSeconds)
        co_return;
    m_checking = true;
    // Set before the request, so a failed check also starts the hour of waiting.
    m_lastCheck = now;
    // The object can be destroyed while the coroutine is suspended; the guarded pointer tells so
    // before a member is touched again.
    QPointer<AppUpdateCheck> self(this);
    QCoro::Task<std::optional<AppVersions>> fetching = fetchVersions();
    const std::optional<AppVersions> versions = co_await std::move(fetching);
    if (!self)
        co_return;
    // With a minimum of 42, build 41 is required to update and build 42 is not. An absent answer
    // leaves the earlier verdict standing.
    if (versions)
        setNeed(versions->minBuild > 0 && *m_currentBuild < versions->minBuild ? AppUpdateNeed::required
                                                                               : AppUpdateNeed::none);
    m_checking = false;
}

QCoro::Task<std::optional<AppVersions>> AppUpdateCheck::fetchVersions() {
    // Our transport keeps no local cache, so a required update always reaches the service.
    return fetch(m_urlSession, m_baseURL);
}

// Static, with its arguments taken by value: the coroutine holds its own transport and address and
// never needs the object that started it.
QCoro::Task<std::optional<AppVersions>> AppUpdateCheck::fetch(std::shared_ptr<http::Transport> session,
                                                              QUrl baseURL) {
    http::HeaderFields fields{{QStringLiteral("Accept"), QStringLiteral("application/json")}};
    http::Request request{"GET", {}, {}, versionsPath, std::move(fields)};
    try {
        QCoro::Task<http::ResponseAndBody> sending =
            session->send(std::move(request), std::nullopt, baseURL, QStringLiteral("appVersions"), {});
        http::ResponseAndBody answer = co_await std::move(sending);
        if (answer.response.status != 200 || !answer.body)
            co_return std::nullopt;
        QCoro::Task<QByteArray> collecting = answer.body->collect(maxAnswerBytes);
        const QByteArray body = co_await std::move(collecting);
        co_return AppVersions::fromResponseBody(body);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

void AppUpdateCheck::setNeed(AppUpdateNeed need) {
    if (m_need == need)
        return;
    m_need = need;
    Q_EMIT needChanged();
}

} // namespace corvane
