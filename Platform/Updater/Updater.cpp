/*
 * Looks in a feed for a newer signed build and, once asked, downloads, verifies and installs it
 * and relaunches. A check goes through runCheck, download and answerCheck, whether start, the
 * timer or a person began it; an install goes through runInstall and install. m_busy and
 * m_installing keep the two from overlapping, while m_answerWanted and m_installWanted carry what
 * was asked during a check to its end. The coroutines give way to the event loop while they wait,
 * so they hold a QPointer and stop if the updater is gone when they resume.
 */
#include "Updater/Updater.h"

#include "HTTP/NetworkTransport.h"
#include "Updater/UpdateInstaller.h"
#include "Updater/UpdateSignature.h"
#include "Updater/UpdaterKeys.h"
#include "WebAuthentication/Successor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTemporaryFile>

#include <utility>

namespace corvane::platform::updater {

namespace {

constexpr qint64 maxFeedBytes = 4 * 1024 * 1024;
constexpr qint64 maxArchiveBytes = 512LL * 1024 * 1024;

// The file's bytes are read through a mapping, so that the archive is never copied into memory.
bool hasValidSignature(QFile& file, const QByteArray& signature, const QByteArray& publicKey) {
    const qint64 size = file.size();
    // An empty file is not mapped and counts as unsigned, as does one that cannot be mapped.
    uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    if (!mapped)
        return false;
    // fromRawData wraps the mapping without copying it, so the check must be over before the unmap
    // below.
    const bool valid = isValidSignature(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size),
                                        signature, publicKey);
    file.unmap(mapped);
    return valid;
}

void relaunchFromBundle(const QString& bundlePath) {
    // The running executable's file name is looked up directly in the bundle folder, which by now
    // holds the new build.
    const QString program =
        QDir(bundlePath).filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // Quits only once the new process has started; if it doesn't start, this one keeps running.
    if (QProcess::startDetached(program, Successor::arguments())) {
        Successor::started();
        QCoreApplication::quit();
    }
}

} // namespace

UpdaterDelegate::~UpdaterDelegate() = default;

bool isAllowedUpdateURL(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QHostAddress address(url.host());
    return url.host() == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
}

std::unique_ptr<Updater> Updater::start(UpdaterSettings settings, UpdaterDelegate* delegate,
                                        QObject* parent) {
    const auto key = settings.bundle.string(publicKeyKey);
    const auto publicKey = key ? publicKeyFromBase64(*key) : std::nullopt;
    if (!publicKey)
        return nullptr;
    std::unique_ptr<Updater> updater(new Updater(std::move(settings), *publicKey, delegate, parent));
    // Queued, so the first check begins after the caller has the updater and can connect to its
    // signals. With the updater as context, the call is dropped if it is destroyed first.
    QMetaObject::invokeMethod(
        updater.get(), [updater = updater.get()] { updater->runCheck(false); }, Qt::QueuedConnection);
    return updater;
}

Updater::Updater(UpdaterSettings settings, QByteArray publicKey, UpdaterDelegate* delegate, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_publicKey(std::move(publicKey)),
      m_delegate(delegate) {
    if (m_settings.bundlePath.isEmpty())
        m_settings.bundlePath = m_settings.bundle.bundlePath();
    // One access manager for the feed and the archive. An archive may take long on a slow line:
    // no deadline for the whole, as long as it keeps coming.
    auto manager = std::make_shared<QNetworkAccessManager>();
    // A transport given in the settings is kept; the archive still goes through its own, because
    // its pace limits differ from the feed's deadline.
    if (!m_settings.transport)
        m_settings.transport = std::make_shared<http::NetworkTransport>(
            http::NetworkTransportSettings{std::chrono::seconds(60), {}}, manager);
    const ArchivePace& pace = m_settings.archivePace;
    m_archiveTransport = std::make_shared<http::NetworkTransport>(
        http::NetworkTransportSettings{
            pace.idle, {}, std::nullopt, http::MinimumThroughput{pace.minimumBytes, pace.window}},
        std::move(manager));
    if (!m_settings.relaunch)
        m_settings.relaunch = relaunchFromBundle;
    connect(&m_timer, &QTimer::timeout, this, [this] { runCheck(false); });
    m_timer.start(m_settings.backgroundInterval);
}

QString Updater::checkFailedText() {
    return tr("Couldn't check for updates. Check your connection and try again.");
}
QString Updater::downloadFailedText() {
    return tr("The update could not be downloaded. Check your connection and try again.");
}
QString Updater::signatureFailedText() {
    return tr("The update is not signed by CorvaneVPN and was not installed.");
}
QString Updater::installFailedText() {
    return tr("The update could not be installed.");
}

void Updater::checkForUpdates() {
    runCheck(true);
}

void Updater::installFoundUpdate() {
    runInstall();
}

// The delegate's address wins over the dictionary's. If it is not an allowed one, the result is
// absent; the dictionary is not tried as a second choice.
std::optional<QUrl> Updater::feedURL() const {
    std::optional<QString> text = m_delegate ? m_delegate->feedURLString() : std::nullopt;
    if (!text)
        text = m_settings.bundle.string(feedURLKey);
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!isAllowedUpdateURL(url))
        return std::nullopt;
    return url;
}

namespace {

http::Request getRequest(const QUrl& url) {
    QString target = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        target += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    return http::Request{"GET", url.scheme(), url.authority(QUrl::FullyEncoded), target, {}};
}

} // namespace

// Static, with its arguments by value: the coroutine holds its own transport and address and
// touches no member, so it can finish after the updater is gone. Any status but 200, a missing
// body or an exception gives the same absent result.
QCoro::Task<std::optional<QByteArray>> Updater::download(std::shared_ptr<http::Transport> transport, QUrl url,
                                                         qint64 maxBytes) {
    try {
        QCoro::Task<http::ResponseAndBody> sending =
            transport->send(getRequest(url), std::nullopt, QUrl(), QStringLiteral("update"), {});
        http::ResponseAndBody answer = co_await std::move(sending);
        if (answer.response.status != 200 || !answer.body)
            co_return std::nullopt;
        QCoro::Task<QByteArray> collecting = answer.body->collect(maxBytes);
        co_return co_await std::move(collecting);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<bool> Updater::downloadTo(std::shared_ptr<http::NetworkTransport> transport, QUrl url,
                                      qint64 maxBytes, QIODevice* file) {
    try {
        QCoro::Task<std::optional<qint64>> writing = transport->download(getRequest(url), file, maxBytes);
        co_return (co_await std::move(writing)).has_value();
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<> Updater::runCheck(bool answer) {
    // What was found stays put while it installs.
    if (m_installing)
        co_return;
    // A check already under way answers when it ends.
    if (m_busy) {
        // Adds to the wish and never clears it: a person's request during a background check gets
        // that check's answer, and a timer tick during a person's check doesn't silence it.
        m_answerWanted = m_answerWanted || answer;
        co_return;
    }
    const auto url = feedURL();
    if (!url) {
        if (answer)
            fail(checkFailedText());
        co_return;
    }
    // Set before the first wait, since the event loop can call runCheck or runInstall again while
    // the feed is loading.
    m_busy = true;
    m_answerWanted = answer;
    QPointer<Updater> self(this);
    QCoro::Task<std::optional<QByteArray>> fetching = download(m_settings.transport, *url, maxFeedBytes);
    const std::optional<QByteArray> xml = co_await std::move(fetching);
    if (!self)
        co_return;
    // Cleared before answering, so that a handler of the signals below can begin an install or
    // another check at once. The answer flag is taken and reset in the same step, leaving nothing
    // over for the next check.
    m_busy = false;
    answerCheck(xml, std::exchange(m_answerWanted, false));
    // The person agreed while the check ran.
    if (self && std::exchange(m_installWanted, false))
        runInstall();
}

void Updater::answerCheck(const std::optional<QByteArray>& xml, bool answer) {
    // The delegate or a signal's receiver may delete the updater during the call, hence the test
    // of self before each later step.
    QPointer<Updater> self(this);
    const std::optional<AppcastFeed> feed = xml ? AppcastFeed::fromXml(*xml) : std::nullopt;
    // A feed that didn't load or parse leaves m_found as it was and tells the delegate nothing;
    // only a person who asked hears of it.
    if (!feed) {
        if (answer)
            fail(checkFailedText());
        return;
    }
    m_found = feed->bestUpdate(m_settings.bundle.version().value_or(QString()));
    if (!m_found) {
        if (m_delegate)
            m_delegate->didNotFindUpdate();
        if (self && answer)
            Q_EMIT upToDate();
        return;
    }
    // A copy, because the delegate's call could change m_found or destroy the updater that holds
    // it.
    const UpdateItem found = *m_found;
    if (m_delegate)
        m_delegate->didFindValidUpdate(found);
    if (self && answer) {
        // Changes only when the person is told. If 412 was offered and a background check then
        // finds 413, m_found becomes 413 but an install still takes 412.
        m_offered = found;
        Q_EMIT updateFound(found.displayVersion);
    }
}

QCoro::Task<> Updater::runInstall() {
    if (m_installing || !m_offered)
        co_return;
    // Put off rather than refused: runCheck calls here again when it ends, even if that check
    // failed.
    if (m_busy) {
        m_installWanted = true;
        co_return;
    }
    m_installing = true;
    QPointer<Updater> self(this);
    // install takes the item by value, so its copy lasts through all the waits.
    QCoro::Task<> installing = install(*m_offered);
    co_await std::move(installing);
    if (self)
        m_installing = false;
}

QCoro::Task<> Updater::install(UpdateItem item) {
    QPointer<Updater> self(this);
    if (!isAllowedUpdateURL(item.archiveURL)) {
        fail(downloadFailedText());
        co_return;
    }
    // The announced length can only lower the cap: 20,000,000 gives a limit of 20,000,000 bytes,
    // 600 MiB is cut to 512 MiB, and an absent, zero or negative length also gives 512 MiB.
    const qint64 limit =
        item.length && *item.length > 0 ? std::min(*item.length, maxArchiveBytes) : maxArchiveBytes;
    // A private file (only this user may read it), written as the archive arrives.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/corvanevpn-update-XXXXXX.tar.gz"));
    if (!file.open()) {
        fail(installFailedText());
        co_return;
    }
    QCoro::Task<bool> fetching = downloadTo(m_archiveTransport, item.archiveURL, limit, &file);
    const bool downloaded = co_await std::move(fetching);
    if (!self)
        co_return;
    // The flush matters: the signature check maps the file and tar opens it by name, and neither
    // sees bytes still in QFile's buffer.
    if (!downloaded || !file.flush()) {
        fail(downloadFailedText());
        co_return;
    }
    // Must come before installUpdate, which hands the archive to tar.
    if (!hasValidSignature(file, item.signature, m_publicKey)) {
        fail(signatureFailedText());
        co_return;
    }
    bool installed = false;
    try {
        // The temporary file is a local of this coroutine, so it stays on disk until the unpacking
        // is over and is removed on every way out.
        QCoro::Task<> installing = installUpdate(file.fileName(), m_settings.bundlePath, item.version);
        co_await std::move(installing);
        installed = true;
    } catch (const UpdateInstallError&) {
        installed = false; // said below, as the failed install
    }
    if (!self)
        co_return;
    if (!installed) {
        fail(installFailedText());
        co_return;
    }
    // Emitted before the relaunch, because the default relaunch quits the application.
    Q_EMIT updateInstalled(item.displayVersion);
    m_settings.relaunch(m_settings.bundlePath);
}

void Updater::fail(const QString& message) {
    Q_EMIT updateFailed(message);
}

} // namespace corvane::platform::updater
