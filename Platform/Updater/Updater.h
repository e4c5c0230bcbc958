#pragma once

#include "Bundle/Bundle.h"
#include "Updater/AppcastFeed.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace corvane::platform::http {
class Transport;
}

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

struct UpdaterSettings {
    Bundle bundle;      // its dictionary names the feed and the public key; its folder is replaced
    QString bundlePath; // defaults to the bundle's own folder
    std::shared_ptr<http::Transport> transport;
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
    // Installs what the last check found, once the person agreed: updateInstalled just before the
    // relaunch, or updateFailed. Nothing happens without a found update.
    void installFoundUpdate();
    const std::optional<UpdateItem>& foundUpdate() const { return m_found; }

    // One check: tells the delegate what it found, and with `answer` the person too. Never fails.
    QCoro::Task<> runCheck(bool answer);
    // The install of the found update. Never fails.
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
    QCoro::Task<> install(UpdateItem item);
    void fail(const QString& message);

    UpdaterSettings m_settings;
    QByteArray m_publicKey;
    UpdaterDelegate* m_delegate;
    QTimer m_timer;
    std::optional<UpdateItem> m_found;
    bool m_busy = false;
    bool m_answerWanted = false; // the running check owes the person an answer
    bool m_installing = false;
};

// Whether an address may carry updates: HTTPS, or HTTP to this computer's loopback.
bool isAllowedUpdateURL(const QUrl& url);

} // namespace corvane::platform::updater
