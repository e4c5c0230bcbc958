#pragma once

// The HTTP face of the development service: finds each request's operation in the operation
// table, checks its bearer token, and hands it to the operation's handler. Operations listed to
// fail answer their failure; operations without a handler answer 501; nothing goes unanswered.

#include "AccountState.h"
#include "Handlers/HandlerTable.h"

#include <QAbstractHttpServer>
#include <QHash>

namespace corvane::development {

class ServiceServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    ServiceServer(AccountState& account, HandlerTable handlers, QObject* parent = nullptr);

    // Answers every request of the operation with a problem of that status.
    void failOperation(api::OperationID id, int status) { m_failures.insert(int(id), status); }

    // The answer to one request; `path` is the full request path ("/v1/devices").
    Reply answer(const QByteArray& method, const QString& path, const QUrlQuery& query,
                 const QByteArray& body, const QByteArray& authorization);

    // The path below which the API is served.
    static QString basePath() { return QStringLiteral("/v1"); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    bool isSignedIn(const QString& accessToken) const;
    Reply reportUsage(const QByteArray& body);

    AccountState& m_account;
    HandlerTable m_handlers;
    QHash<int, int> m_failures;
    QHash<QString, qint64> m_reportedUsage; // by connection
};

} // namespace corvane::development
