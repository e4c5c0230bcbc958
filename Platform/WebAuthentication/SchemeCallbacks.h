#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace corvane::platform {

class WebAuthenticationSession;

// Where addresses of the application's own scheme arrive: from the command line of this start,
// or handed over by a second start. A running web authentication session takes the one that ends
// it; every other address is passed on as unclaimed, for the application's link handling.
class SchemeCallbacks : public QObject {
    Q_OBJECT
public:
    static constexpr const char* scheme = "corvanevpn";

    // The one router of the process; lives on the main thread.
    static SchemeCallbacks& instance();

    // Whether a session took the address; one that none took goes on as written.
    bool deliver(const QString& address);
    bool deliver(const QUrl& url) { return deliver(url.toString(QUrl::FullyEncoded)); }

    void add(WebAuthenticationSession* session);
    void remove(WebAuthenticationSession* session);

Q_SIGNALS:
    // As written: its scheme and host keep their case for the application's link handling.
    void unclaimed(const QString& address);

private:
    QList<QPointer<WebAuthenticationSession>> m_sessions;
};

} // namespace corvane::platform
