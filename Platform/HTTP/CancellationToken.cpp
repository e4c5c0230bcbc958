/*
 * Signals a cancellation once; the flag is set first, so slots already see it.
 */
#include "HTTP/CancellationToken.h"

namespace corvane::platform::http {

void CancellationState::cancel() {
    if (m_cancelled)
        return;
    m_cancelled = true;
    Q_EMIT cancelled();
}

} // namespace corvane::platform::http
