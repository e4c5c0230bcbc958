#pragma once

#include "Bundle/Bundle.h"
#include "Updater/AppcastFeed.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace corvane::platform::http {
class NetworkTransport;
class Transport;
} // namespace corvane::platform::http

namespace corvane::platform::updater {

// What the application answers and hears during a check; every call comes on the main thread.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate();
    // The feed to ask; absent: the information dictionary's feed address.
    virtual std::optional<QString> feedURLString() = 0;
    virtual void didFindValidUpdate(const UpdateItem& item) = 0;
    virtual void didNotFindUpdate() = 0;
};

// How an archive may come: with no limit on the whole download, which may take long on a slow
// line, but failing when nothing arrives for `idle` or fewer than `minimumBytes` arrive in a `window`.
struct ArchivePace {
    std::chrono::milliseconds idle = std::chrono::seconds(60);
    qint64 minimumBytes = 64 * 1024;
    std::chrono::milliseconds window = std::chrono::seconds(60);
};

struct UpdaterSettings {
    Bundle bundle;      // its dictionary names the feed and the public key; its folder is replaced
    QString bundlePath; // defaults to the bundle's own folder
    // The feed's transport; absent: one over Qt Network with a deadline for the whole exchange.
    std::shared_ptr<http::Transport> transport;
    ArchivePace archivePace;
    // Starts the installed bundle and ends this process; the default starts this program's file
    // in the bundle folder and quits the application.
    std::function<void(const QString& bundlePath)> relaunch;
    std::chrono::milliseconds backgroundInterval = std::chrono::hours(24);
};

// The application's updater: reads the feed over HTTPS (or plain HTTP to this computer) and finds
// the newest signed build after the running one. Once the person agrees, it downloads that build,
// checks its Ed25519 signature against the bundle's public key, swaps the bundle folder and
// relaunches. An archive whose signature is missing or wrong is never unpacked.
class Updater : public QObject {
    Q_OBJECT
public:
    // Absent when the bundle names no usable public key: then there are no updates. A created
    // updater checks at once in the background, and again every interval.
    static std::unique_ptr<Updater> start(UpdaterSettings settings, UpdaterDelegate* delegate,
                                          QObject* parent = nullptr);

    bool canCheckForUpdates() const { return true; }
    bool isBusy() const { return m_busy; }
    // A check on the person's behalf: it ends in upToDate, updateFound or updateFailed. A check
    // already running in the background answers instead; nothing is asked while installing.
    void checkForUpdates();
    // Installs the update last offered to the person (the last updateFound), once they agreed:
    // updateInstalled just before the relaunch, or updateFailed. A check under way is let end first;
    // what it finds changes nothing of what installs. Nothing happens without an offered update.
    void installFoundUpdate();
    const std::optional<UpdateItem>& foundUpdate() const { return m_found; }

    // One check: tells the delegate what it found, and with `answer` the person too. Never fails.
    QCoro::Task<> runCheck(bool answer);
    // The install of the offered update. Never fails.
    QCoro::Task<> runInstall();

    // The reasons an update the person asked for failed.
    static QString checkFailedText();
    static QString downloadFailedText();
    static QString signatureFailedText();
    static QString installFailedText();

Q_SIGNALS:
    void upToDate();
    void updateFound(const QString& displayVersion);
    void updateFailed(const QString& message);
    void updateInstalled(const QString& displayVersion);

private:
    Updater(UpdaterSettings settings, QByteArray publicKey, UpdaterDelegate* delegate, QObject* parent);

    std::optional<QUrl> feedURL() const;
    static QCoro::Task<std::optional<QByteArray>> download(std::shared_ptr<http::Transport> transport,
                                                           QUrl url, qint64 maxBytes);
    // Streams the archive into the file; false when it didn't come whole.
    static QCoro::Task<bool> downloadTo(std::shared_ptr<http::NetworkTransport> transport, QUrl url,
                                        qint64 maxBytes, QIODevice* file);
    void answerCheck(const std::optional<QByteArray>& xml, bool answer);
    QCoro::Task<> install(UpdateItem item);
    void fail(const QString& message);

    UpdaterSettings m_settings;
    QByteArray m_publicKey;
    UpdaterDelegate* m_delegate;
    QTimer m_timer;
    std::shared_ptr<http::NetworkTransport> m_archiveTransport;
    std::optional<UpdateItem> m_found;
    std::optional<UpdateItem> m_offered; // what the person was last told about
    bool m_busy = false;
    bool m_installWanted = false; // the person agreed while a check ran
    bool m_answerWanted = false;  // the running check owes the person an answer
    bool m_installing = false;
};

// Whether an address may carry updates: HTTPS, or HTTP to this computer's loopback.
bool isAllowedUpdateURL(const QUrl& url);

} // namespace corvane::platform::updater
