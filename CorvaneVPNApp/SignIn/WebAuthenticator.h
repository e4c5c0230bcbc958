#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

namespace platform {
class SchemeCallbacks;
class UrlOpener;
class WebAuthenticationSession;
} // namespace platform

// Runs one browser sign-in in the person's browser and hands back the address the service's page
// finally sends it to: the callback of the application's scheme for the given path, which the
// desktop hands to the running application. Fails with WebAuthenticatorFailure: `cancelled` when
// the sign-in was stopped, `failed` for every other end without a callback. Main thread.
class WebAuthenticator : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::minutes defaultTimeout{10};

    explicit WebAuthenticator(QObject* parent = nullptr);
    WebAuthenticator(std::shared_ptr<platform::UrlOpener> opener, platform::SchemeCallbacks& callbacks,
                     std::chrono::milliseconds timeout, QObject* parent = nullptr);
    // A running sign-in ends as cancelled.
    ~WebAuthenticator() override;

    // Whether browser sign-in is offered: the dashboard's scheme is exactly "https".
    static bool isAvailable();
    // The address the service is asked to send the browser back to, for a callback path.
    static QUrl callbackURL(const QString& callbackPath);

    QCoro::Task<QUrl> open(QUrl url, QString callbackPath);
    // Ends the running sign-in as cancelled.
    void cancel();

    // The sign-in now running, if any.
    platform::WebAuthenticationSession* session() const;

    // Reads a callback's query: the value of the first item of that name, none when it has no
    // value, when no item has the name, or when the address has no query.
    static std::function<std::optional<QString>(const QString&)> queryLookup(const QUrl& callback);

private:
    std::shared_ptr<platform::UrlOpener> m_opener;
    platform::SchemeCallbacks& m_callbacks;
    std::chrono::milliseconds m_timeout;
    QPointer<platform::WebAuthenticationSession> m_session;
};

} // namespace corvane
