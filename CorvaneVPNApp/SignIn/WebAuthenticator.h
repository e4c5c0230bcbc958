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

class Clock;
class ClockTimer;

namespace platform {
class SchemeCallbacks;
class UrlOpener;
class WebAuthenticationSession;
} // namespace platform

// Runs one browser sign-in in the person's browser and hands back the address the service's page
// finally sends it to: the callback of the application's scheme for the given path, which the
// desktop hands to the running application. Fails with WebAuthenticatorFailure: `cancelled` when
// the sign-in was stopped, `failed` for every other end without a callback. Main thread.
//
// The browser never says that the person closed its tab, so the screen tells when the person is
// back in the application: a sign-in whose callback has not come within `returnGrace` after that
// ends as cancelled, unless the person went back to the browser meanwhile.
class WebAuthenticator : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::minutes defaultTimeout{10};
    // Long enough for a callback that brings the application to the front on its way in.
    static constexpr std::chrono::seconds returnGrace{5};

    explicit WebAuthenticator(QObject* parent = nullptr);
    WebAuthenticator(std::shared_ptr<platform::UrlOpener> opener, platform::SchemeCallbacks& callbacks,
                     std::chrono::milliseconds timeout, QObject* parent = nullptr);
    WebAuthenticator(std::shared_ptr<platform::UrlOpener> opener, platform::SchemeCallbacks& callbacks,
                     std::chrono::milliseconds timeout, Clock& clock, QObject* parent = nullptr);
    // A running sign-in ends as cancelled.
    ~WebAuthenticator() override;

    // Whether browser sign-in is offered: the dashboard's scheme is exactly "https".
    static bool isAvailable();
    // The address the service is asked to send the browser back to, for a callback path.
    static QUrl callbackURL(const QString& callbackPath);

    QCoro::Task<QUrl> open(QUrl url, QString callbackPath);
    // Ends the running sign-in as cancelled.
    void cancel();
    // The person is back in the application, or went away from it again.
    void personReturned();
    void personLeft();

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
    std::unique_ptr<ClockTimer> m_returnGrace;
};

} // namespace corvane
