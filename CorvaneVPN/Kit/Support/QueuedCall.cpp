#include "Kit/Support/QueuedCall.h"

namespace corvane {

void QueuedCall::request() {
    if (m_pending)
        return;
    m_pending = true;
    // Bound to the context: a destroyed widget drops the call with its posted events.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            m_pending = false;
            m_action();
        },
        Qt::QueuedConnection);
}

} // namespace corvane
