/*
 * Guards one callback with a mutex; get() returns a copy, so callers run it without the lock.
 */
#include "Facade/Session/RefresherSlot.h"

#include <QMutexLocker>

namespace corvane {

void RefresherSlot::set(Refresher refresher) {
    const QMutexLocker locker(&m_lock);
    m_refresher = std::move(refresher);
}

Refresher RefresherSlot::get() const {
    const QMutexLocker locker(&m_lock);
    return m_refresher;
}

} // namespace corvane
