// The inbox half of the notification model: loading pages, reading, marking and dismissing.

#include "NotificationsModel.h"
#include "Settled.h"

#include "Model/SessionTicket.h"

#include "Links/Links.h"

#include "Facade/Interfaces/InboxAPI.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace corvane {

namespace {

const QString kLoadFailed = QStringLiteral("Couldn't load your notifications.");
const QString kLoadMoreFailed = QStringLiteral("Couldn't load more notifications.");

// How far on from the last item found the next is looked for, and how many items of a page are
// looked for through the whole list before every listed one is looked up by id instead.
constexpr qsizetype kNear = 8;

// The page as it came, where each item already listed as it is stays the listed one: the list
// then holds one copy of what it showed before and a copy of only what is new, and telling the
// two lists apart compares shared texts. A page usually lists the same items in the same order
// with a few new ones among them: each is looked for a few places on from the last one found, and
// the listed items are hashed by id only when a page does not line up with them.
QList<InboxNotification> keepingListed(const QList<InboxNotification>& listed,
                                       QList<InboxNotification> page) {
    QHash<QString, const InboxNotification*> byID;
    qsizetype next = 0;
    qsizetype misses = 0;
    const auto sameID = [](const QString& id) {
        return [&id](const InboxNotification& item) { return item.id == id; };
    };
    for (InboxNotification& item : page) {
        const auto stop = listed.begin() + std::min(listed.size(), next + kNear);
        const auto near = std::find_if(listed.begin() + next, stop, sameID(item.id));
        const InboxNotification* known = near != stop ? &*near : nullptr;
        if (!known && ++misses <= kNear) {
            const auto anywhere = std::find_if(listed.begin(), listed.end(), sameID(item.id));
            known = anywhere != listed.end() ? &*anywhere : nullptr;
        } else if (!known) {
            if (byID.isEmpty()) {
                byID.reserve(listed.size());
                for (const InboxNotification& each : listed)
                    byID.insert(each.id, &each);
            }
            known = byID.value(item.id);
        }
        if (!known)
            continue;
        next = (known - listed.constData()) + 1;
        if (*known == item)
            item = *known;
    }
    return page;
}

} // namespace

QCoro::Task<void> NotificationsModel::reload() {
    if (!m_signedIn)
        co_return;
    const SessionTicket session(this, m_generation);
    setLoading(true);
    // Both requests are on their way before either answer is awaited.
    QCoro::Task<InboxPage> listing = m_api->listNotifications(1, kPerPage, false);
    QCoro::Task<qint64> counting = m_api->getUnreadNotificationCount();
    Settled<InboxPage> page = co_await settled(this, std::move(listing));
    const Settled<qint64> count = co_await settled(this, std::move(counting));
    const bool current = session.isCurrent();
    if (!page.succeeded() || !count.succeeded()) {
        // A failure of the previous session is nobody's business in this one.
        if (current)
            setError(kLoadFailed);
        setLoading(false);
        co_return;
    }
    if (!current) {
        setLoading(false);
        co_return;
    }
    setItems(keepingListed(m_items, std::move(page.value->items)));
    setHasMore(page.value->page < page.value->lastPage);
    m_page = 1;
    setUnread(*count.value);
    setError(std::nullopt);
    setLoading(false);
}

QCoro::Task<void> NotificationsModel::loadMore() {
    if (!m_signedIn || !m_hasMore || m_loading)
        co_return;
    setLoading(true);
    const SessionTicket session(this, m_generation);
    QCoro::Task<InboxPage> listing = m_api->listNotifications(m_page + 1, kPerPage, false);
    const Settled<InboxPage> answer = co_await settled(this, std::move(listing));
    const bool current = session.isCurrent();
    if (!answer.succeeded()) {
        if (current)
            setError(kLoadMoreFailed);
        setLoading(false);
        co_return;
    }
    if (!current) {
        setLoading(false);
        co_return;
    }
    QSet<QString> listed;
    for (const InboxNotification& item : std::as_const(m_items))
        listed.insert(item.id);
    for (const InboxNotification& item : answer.value->items)
        if (!listed.contains(item.id))
            m_items.append(item);
    Q_EMIT itemsChanged();
    setHasMore(answer.value->page < answer.value->lastPage);
    m_page = answer.value->page;
    setLoading(false);
}

void NotificationsModel::open(const InboxNotification& item) {
    if (auto destination = NotificationDestination::fromURL(item.link, Links::dashboard()))
        setPendingDestination(std::move(destination));
    if (item.isRead())
        return;
    markReadLocally(item.id, QDateTime::currentDateTimeUtc());
    setUnread(std::max<qint64>(m_unread - 1, 0));
    launch(markRead(item), this);
}

void NotificationsModel::markReadLocally(const QString& id, const QDateTime& at) {
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [&id](const InboxNotification& item) { return item.id == id; });
    if (it == m_items.end())
        return;
    it->readAt = at;
    Q_EMIT itemsChanged();
}

QCoro::Task<void> NotificationsModel::markRead(InboxNotification item) {
    QCoro::Task<InboxNotification> marking = m_api->markNotificationRead(item.id);
    const Settled<InboxNotification> answer = co_await settled(this, std::move(marking));
    // A refusal brings the list and the count back to the service's truth.
    if (!answer.succeeded()) {
        QCoro::Task<> reloading = reload();
        co_await guarded(this, std::move(reloading));
    }
}

QCoro::Task<void> NotificationsModel::markAllRead() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<InboxNotification> items = m_items;
    for (InboxNotification& item : items)
        if (!item.readAt)
            item.readAt = now;
    setItems(std::move(items));
    setUnread(0);
    QCoro::Task<qint64> marking = m_api->markAllNotificationsRead();
    const Settled<qint64> answer = co_await settled(this, std::move(marking));
    if (!answer.succeeded()) {
        QCoro::Task<> reloading = reload();
        co_await guarded(this, std::move(reloading));
    }
}

QCoro::Task<void> NotificationsModel::dismiss(InboxNotification item) {
    m_items.removeIf([&item](const InboxNotification& listed) { return listed.id == item.id; });
    Q_EMIT itemsChanged();
    if (!item.isRead())
        setUnread(std::max<qint64>(m_unread - 1, 0));
    QCoro::Task<> dismissing = m_api->dismissNotification(item.id);
    const Settled<std::monostate> answer = co_await settled(this, std::move(dismissing));
    if (!answer.succeeded()) {
        QCoro::Task<> reloading = reload();
        co_await guarded(this, std::move(reloading));
    }
}

} // namespace corvane
