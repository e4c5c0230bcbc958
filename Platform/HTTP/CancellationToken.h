#pragma once

#include <QObject>

#include <memory>

namespace corvane::platform::http {

class CancellationState : public QObject {
    Q_OBJECT
public:
    bool isCancelled() const { return m_cancelled; }
    void cancel();

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};

// Cancels a call in flight: whoever holds a copy may cancel, and the transport ends the exchange
// at once with a cancellation failure. Copies share one state; it is used on the main thread.
class CancellationToken {
public:
    CancellationToken() : m_state(std::make_shared<CancellationState>()) {}

    void cancel() const { m_state->cancel(); }
    bool isCancelled() const { return m_state->isCancelled(); }
    // Emits `cancelled()` once, when the token is cancelled.
    CancellationState* notifier() const { return m_state.get(); }

private:
    std::shared_ptr<CancellationState> m_state;
};

} // namespace corvane::platform::http
