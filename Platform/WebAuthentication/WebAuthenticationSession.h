#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane::platform {

class SchemeCallbacks;
class UrlOpener;

// One browser sign-in: opens the address in the person's browser and ends when the service's
// page sends the browser to the callback (an address of the application's scheme whose host and
// path make the callback path, "corvanevpn://auth/callback/google" for "/auth/callback/google"),
// when it is cancelled, or when nothing came back in time. Ends once; lives on the main thread.
class WebAuthenticationSession : public QObject {
    Q_OBJECT
public:
    enum class Error {
        canceledLogin = 1, // cancel() before the callback
        notOpened = 2,     // the browser could not be started
        timedOut = 3       // no callback in time
    };

    WebAuthenticationSession(QUrl url, QString callbackPath, std::shared_ptr<UrlOpener> opener,
                             SchemeCallbacks& callbacks, std::chrono::milliseconds timeout,
                             QObject* parent = nullptr);
    ~WebAuthenticationSession() override;

    // The callback address for a path, as the service is asked to send the browser to.
    static QUrl callbackURL(const QString& callbackPath);

    // Opens the browser; false (and nothing started) when it could not be opened or the address
    // is not a web page.
    bool start();
    void cancel();

    // Takes the address when it is this session's callback; ends the session with it.
    bool take(const QUrl& url);

    bool isFinished() const { return m_finished; }
    const std::optional<QUrl>& callback() const { return m_callback; }
    const std::optional<Error>& error() const { return m_error; }

Q_SIGNALS:
    void finished();

private:
    void finish(std::optional<QUrl> callback, std::optional<Error> error);

    QUrl m_url;
    QString m_callbackPath;
    std::shared_ptr<UrlOpener> m_opener;
    SchemeCallbacks& m_callbacks;
    QTimer m_deadline;
    bool m_started = false;
    bool m_finished = false;
    std::optional<QUrl> m_callback;
    std::optional<Error> m_error;
};

} // namespace corvane::platform
