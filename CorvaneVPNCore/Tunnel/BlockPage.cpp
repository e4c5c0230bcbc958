/*
 * Turns a request into HTTP bytes, lets a BlockPageExchange carry them over one connection, and
 * turns the raw answer into a status and a body. The public calls all go through request(), which
 * runs the exchange and hands its bytes to parseResponse(); what a status means is left to the
 * caller, because 404 is an answer for the list but an error for the opt-in. Nothing is kept
 * between calls, since each request builds its own exchange from the settings given to the
 * constructor.
 */
#include "Tunnel/BlockPage.h"

#include "Coding/Json.h"
#include "Tunnel/BlockPageExchange.h"

#include <QCoroSignal>
#include <QStringDecoder>

#include <algorithm>
#include <chrono>

namespace corvane {

namespace {

// Zone and time stay text here, so that a zone or time that can't be understood doesn't fail the
// whole list; decodeRecentBlocks() judges them entry by entry.
struct BlockEntry {
    QString domain;
    std::optional<QString> zone;
    QString blockedAt;
};

struct BlockEnvelope {
    std::optional<QList<BlockEntry>> data;
};

const QByteArray kSeparator("\r\n\r\n");

} // namespace

} // namespace corvane

// Specialised outside the anonymous namespace, because a template may only be specialised in a
// namespace that encloses it, and ahead of decodeRecentBlocks(), which needs it.
template <>
inline constexpr auto corvane::coding::jsonFields<corvane::BlockEntry> =
    fieldList(field("domain", &corvane::BlockEntry::domain), field("zone", &corvane::BlockEntry::zone),
              field("blockedAt", &corvane::BlockEntry::blockedAt));
template <>
inline constexpr auto corvane::coding::jsonFields<corvane::BlockEnvelope> =
    fieldList(field("data", &corvane::BlockEnvelope::data));

namespace corvane {

// Returns literals, so it allocates nothing and can keep its noexcept promise. The status number
// isn't in the text; callers read it from statusCode().
const char* BlockPage::Failure::what() const noexcept {
    switch (m_kind) {
    case Kind::status:
        return "The block-page service answered with an unexpected status.";
    case Kind::unreachable:
        return "The block-page service could not be reached.";
    case Kind::malformed:
        return "The block-page service sent an unreadable answer.";
    }
    return "";
}

BlockPage::BlockPage(std::optional<platform::NetworkInterface> interface, double timeoutSeconds,
                     QString address, quint16 servicePort)
    : m_interface(std::move(interface)), m_timeoutSeconds(timeoutSeconds), m_address(std::move(address)),
      m_port(servicePort) {}

// Method and path go in verbatim, so neither may hold a space or line break. The closing blank
// line ends the head, and the zero length tells the service that no body follows, for POST too.
QByteArray BlockPage::requestBytes(const QByteArray& method, const QString& path,
                                   const QString& hostAddress) {
    return method + ' ' + path.toUtf8() + " HTTP/1.0\r\nHost: " + hostAddress.toUtf8() +
           "\r\nAccept: application/json\r\nContent-Length: 0\r\nUser-Agent: CorvaneVPN\r\n\r\n";
}

// Splits at the first blank line: in "HTTP/1.1 200 OK", blank line, "[]", the separator is found
// at 15, the body starts at 19 and the status is 200. The body stays bytes, and headers are not
// interpreted.
BlockPage::Response BlockPage::parseResponse(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf(kSeparator);
    if (end < 0)
        throw Failure::malformed();
    // Stateless makes a character cut off at the end of the head an error instead of holding it
    // back for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString head = utf8.decode(bytes.left(end));
    if (utf8.hasError())
        throw Failure::malformed();
    const QString statusLine = head.section(QStringLiteral("\r\n"), 0, 0);
    const QStringList words = statusLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2 || !words[0].startsWith(QLatin1StringView("HTTP/")))
        throw Failure::malformed();
    // One leading sign is allowed, so "+200" reads as 200, but a sign alone is malformed. "-1"
    // parses too and is left for the callers to turn down by its value.
    const QString& code = words[1];
    const qsizetype digitsFrom =
        (code.startsWith(QLatin1Char('+')) || code.startsWith(QLatin1Char('-'))) ? 1 : 0;
    if (code.size() == digitsFrom)
        throw Failure::malformed();
    for (qsizetype i = digitsFrom; i < code.size(); ++i)
        if (code[i] < QLatin1Char('0') || code[i] > QLatin1Char('9'))
            throw Failure::malformed();
    // With the digits already checked, this fails only on overflow, as for twenty nines.
    bool ok = false;
    const qint64 status = code.toLongLong(&ok);
    if (!ok)
        throw Failure::malformed();
    return {status, bytes.mid(end + kSeparator.size())};
}

// Tries the text as it stands and shortens the fraction only if that fails: "10:00:00.123456Z"
// becomes "10:00:00.123Z". The search for the zone starts after the dot, so the hyphens of the
// date aren't taken for an offset. A fraction with no zone after it gives nothing.
std::optional<QDateTime> BlockPage::parseBlockTime(const QString& text) {
    // With a fraction first; a fraction longer than milliseconds is cut to three digits.
    if (text.contains(QLatin1Char('.'))) {
        if (auto date = coding::InternetDate::parse(text))
            return date;
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        qsizetype zone = -1;
        for (qsizetype i = dot + 1; i < text.size(); ++i)
            if (text[i] == QLatin1Char('Z') || text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')) {
                zone = i;
                break;
            }
        if (zone >= 0) {
            const QString rebuilt = text.left(dot + 1) +
                                    text.mid(dot + 1, std::min<qsizetype>(3, zone - dot - 1)) +
                                    text.mid(zone);
            if (auto date = coding::InternetDate::parse(rebuilt))
                return date;
        }
        return std::nullopt;
    }
    return coding::InternetDate::parse(text);
}

QList<RecentBlock> BlockPage::decodeRecentBlocks(const QByteArray& body) {
    BlockEnvelope envelope;
    try {
        envelope = coding::decodeJsonBytes<BlockEnvelope>(body);
    } catch (const coding::DecodingError&) {
        throw Failure::malformed();
    }
    QList<RecentBlock> blocks;
    // An answer without "data" counts as an empty list. An entry with an unreadable time is
    // dropped, since it couldn't be ordered; one with an unknown zone stays, without a zone.
    for (const BlockEntry& entry : envelope.data.value_or(QList<BlockEntry>{})) {
        const std::optional<QDateTime> blockedAt = parseBlockTime(entry.blockedAt);
        if (!blockedAt)
            continue;
        std::optional<BlockZone> zone = entry.zone ? fromRawValue<BlockZone>(*entry.zone) : std::nullopt;
        blocks.append(RecentBlock{entry.domain, zone, *blockedAt});
    }
    // Stable, so that blocks with the same time keep the order the service sent them in.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const RecentBlock& a, const RecentBlock& b) { return a.blockedAt > b.blockedAt; });
    return blocks;
}

// The arguments are taken by value so that they live in the coroutine while it is suspended,
// whatever becomes of the caller's own.
QCoro::Task<BlockPage::Response> BlockPage::request(QByteArray method, QString path,
                                                    platform::http::CancellationToken cancellation) const {
    // 2.5 gives 2500 ms; a negative number or NaN gives 0.
    const auto timeout = std::chrono::milliseconds(qint64(std::max(0.0, m_timeoutSeconds) * 1000.0));
    BlockPageExchange exchange(m_address, m_port, m_interface, requestBytes(method, path, m_address),
                               timeout);
    // Checked before the start, so that an already cancelled token opens no connection; a later
    // cancellation reaches the exchange through the signal.
    if (cancellation.isCancelled())
        throw Failure::unreachable();
    QObject::connect(cancellation.notifier(), &platform::http::CancellationState::cancelled, &exchange,
                     &BlockPageExchange::cancel);
    exchange.start();
    // The exchange ends by its own timer; this only bounds the wait should it never report.
    // The exchange announces its end from the event loop, even when it ended at once.
    co_await qCoro(&exchange, &BlockPageExchange::finished, timeout + std::chrono::seconds(2));
    if (!exchange.isFinished())
        exchange.cancel();
    // Tests for presence, not for content: an empty answer goes on to parseResponse() and ends as
    // malformed, not as unreachable.
    if (!exchange.result())
        throw Failure::unreachable();
    co_return parseResponse(*exchange.result());
}

QCoro::Task<QList<RecentBlock>>
BlockPage::recentBlocks(platform::http::CancellationToken cancellation) const {
    const Response response = co_await request("GET", recentBlocksPath, cancellation);
    if (response.status == 404)
        co_return QList<RecentBlock>{};
    if (response.status != 200)
        throw Failure::status(response.status);
    co_return decodeRecentBlocks(response.body);
}

// The body is ignored and 204 passes like 200. A 404 throws here, unlike in recentBlocks().
QCoro::Task<void> BlockPage::requestAccepting2xx(QByteArray method,
                                                 platform::http::CancellationToken cancellation) const {
    const Response response = co_await request(method, optInPath, cancellation);
    if (response.status < 200 || response.status > 299)
        throw Failure::status(response.status);
}

QCoro::Task<void> BlockPage::optIn(platform::http::CancellationToken cancellation) const {
    return requestAccepting2xx("POST", std::move(cancellation));
}

QCoro::Task<void> BlockPage::optOut(platform::http::CancellationToken cancellation) const {
    return requestAccepting2xx("DELETE", std::move(cancellation));
}

} // namespace corvane
