#include "Kit/Support/PageReads.h"

namespace corvane {

PageReads::PageReads(QObject* page, std::function<void()> refresh)
    : QObject(page), m_refresh(std::move(refresh)) {}

bool PageReads::startsWatching(QObject* sender, int signal) {
    auto found = m_watched.find(sender);
    if (found == m_watched.end()) {
        // Another object may later live at the same address: it is watched afresh.
        connect(sender, &QObject::destroyed, this, [this, sender] { m_watched.remove(sender); });
        found = m_watched.insert(sender, {});
    }
    if (found->contains(signal))
        return false;
    found->insert(signal);
    return true;
}

void PageReads::request() {
    if (m_pending)
        return;
    m_pending = true;
    // Bound to this object: a page that went drops the call with its posted events.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_pending)
                return;
            m_pending = false;
            m_refresh();
        },
        Qt::QueuedConnection);
}

void PageReads::refreshNow() {
    m_pending = false;
    m_refresh();
}

} // namespace corvane
