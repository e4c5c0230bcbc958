#pragma once

// The HTTP face of the development service: finds each request's operation in the operation
// table, checks its bearer token, and hands it to the operation's handler. Operations listed to
// fail answer their failure; operations without a handler answer 501; nothing goes unanswered.
// Told to be slow, it answers each request once its delay has passed, without holding up others.

#include "AccountState.h"
#include "Handlers/HandlerTable.h"

#include <QAbstractHttpServer>
#include <QHash>

#include <chrono>

namespace corvane::development {

class ServiceServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    ServiceServer(AccountState& account, HandlerTable handlers, QObject* parent = nullptr);

    // Answers every request of the operation with a problem of that status.
    void failOperation(api::OperationID id, int status) { m_failures.insert(int(id), status); }
    // Answers every request after the delay; an operation's own delay wins over this one.
    void delayAll(std::chrono::milliseconds delay) { m_delay = delay; }
    void delayOperation(api::OperationID id, std::chrono::milliseconds delay) {
        m_delays.insert(int(id), delay);
    }
    // Answers as a healthy service again: no failures, no delays.
    void recover() {
        m_failures.clear();
        m_delays.clear();
        m_delay = std::chrono::milliseconds(0);
    }

    // The answer to one request; `path` is the full request path ("/v1/devices").
    Reply answer(const QByteArray& method, const QString& path, const QUrlQuery& query,
                 const QByteArray& body, const QByteArray& authorization);

    // The path below which the API is served.
    static QString basePath() { return QStringLiteral("/v1"); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    std::chrono::milliseconds delayOf(const QByteArray& method, const QString& path) const;
    bool isSignedIn(const QString& accessToken) const;
    Reply reportUsage(const QByteArray& body);

    AccountState& m_account;
    HandlerTable m_handlers;
    QHash<int, int> m_failures;
    std::chrono::milliseconds m_delay{0};
    QHash<int, std::chrono::milliseconds> m_delays;
    QHash<QString, qint64> m_reportedUsage; // by connection
};

} // namespace corvane::development
