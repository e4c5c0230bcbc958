#include "Kit/Support/PageReads.h"

#include "Kit/Look/Environment.h"

#include <QEvent>
#include <QWidget>

namespace corvane {

PageReads::PageReads(QObject* page, std::function<void()> refresh, Timing timing)
    : QObject(page), m_refresh(std::move(refresh)), m_timing(timing) {}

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
    if (m_timing == Timing::atOnce) {
        refreshNow();
        return;
    }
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

QDateTime PageReads::now() {
    auto* page = qobject_cast<QWidget*>(parent());
    if (!page)
        return QDateTime::currentDateTimeUtc();
    if (!m_watchesMoment) {
        m_watchesMoment = true;
        page->installEventFilter(this);
    }
    m_fixedNowRead = EnvironmentValues::fixedNow(page);
    return m_fixedNowRead.value_or(QDateTime::currentDateTimeUtc());
}

bool PageReads::eventFilter(QObject* watched, QEvent* event) {
    const bool moved = EnvironmentValues::isChangeEvent(event) || event->type() == QEvent::ParentChange;
    // Only a different fixed instant redraws: a page put in its window keeps the clock's.
    if (watched == parent() && moved &&
        EnvironmentValues::fixedNow(static_cast<QWidget*>(watched)) != m_fixedNowRead)
        request();
    return QObject::eventFilter(watched, event);
}

void PageReads::refreshNow() {
    m_pending = false;
    m_refresh();
}

} // namespace corvane
