#pragma once

#include <QObject>

#include <functional>

namespace corvane {

// Coalesces requests for the same work: the action runs once, on the next turn of the event loop,
// however often it was asked for before; never once the context has gone.
class QueuedCall {
public:
    QueuedCall(QObject* context, std::function<void()> action)
        : m_context(context), m_action(std::move(action)) {}

    void request();
    bool isPending() const { return m_pending; }

private:
    QObject* m_context;
    std::function<void()> m_action;
    bool m_pending = false;
};

} // namespace corvane
