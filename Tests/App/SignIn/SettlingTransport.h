#pragma once

#include "HTTP/Transport.h"

#include <QObject>

#include <memory>

namespace corvane::signintest {

// Passes every exchange to a real transport and reads the answer whole; once the call that
// sent it has gone through everything that follows synchronously, it says so. A test that needs
// to know that a late answer was taken in, and what it changed, waits for that.
class SettlingTransport : public QObject, public platform::http::Transport {
    Q_OBJECT
public:
    explicit SettlingTransport(std::shared_ptr<platform::http::Transport> inner)
        : m_inner(std::move(inner)) {}

    QCoro::Task<platform::http::ResponseAndBody>
    send(platform::http::Request request, std::optional<platform::http::Body> body, QUrl baseURL,
         QString operationID, platform::http::CancellationToken cancellation) override;

Q_SIGNALS:
    // The operation's identifier, such as "verifyOtp".
    void settled(const QString& operationID);

private:
    std::shared_ptr<platform::http::Transport> m_inner;
};

} // namespace corvane::signintest
