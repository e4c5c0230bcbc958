/*
 * Feeds the notifications page from the notifications model, which holds the items, and keeps only
 * what belongs to the page, such as the item being read. Changes in the model come back through
 * update(), which refills the rows when the items changed and derives the rest anew. The user's
 * actions go the other way, as calls on the model, with longer work run as coroutines.
 */
#include "Screens/Inbox/InboxScreen.h"

#include "Screens/ScreenClock.h"

#include "Notifications/NotificationsModel.h"

#include <utility>

namespace corvane {

namespace D = InboxDecisions;

InboxScreen::InboxScreen(NotificationsModel& model, Clock& clock, QObject* parent)
    : ScreenModel(parent), m_model(model), m_clock(new ScreenClock(clock, this)),
      m_rows(new Rows([](const InboxNotification& item) { return item.id; },
                      [](const InboxNotification& item) { return item.title; }, this)) {
    // The clock is not followed: a minute moves the rows' times, which the view paints from it,
    // and changes no row.
    follow(&model);
    // Given again only when they changed: comparing a long list costs a pass over it.
    connect(&model, &NotificationsModel::itemsChanged, this, [this] { m_itemsChanged = true; });
    updateNow();
}

InboxScreen::~InboxScreen() = default;

void InboxScreen::update() {
    const QList<InboxNotification>& items = m_model.items();
    // The flag is taken and lowered in one step. It starts raised, so the first update fills the
    // rows without any change signal.
    if (std::exchange(m_itemsChanged, false))
        m_rows->assign(items);
    m_canMarkAllRead = D::markAllReadEnabled(m_model.unread());
    m_permissionCard = D::permissionCard(m_model.permission());
    m_showsEmpty = D::showsEmptyCard(items.size(), m_model.loading());
    m_showsOlder = !m_showsEmpty && m_model.hasMore();
    m_error = m_model.error().value_or(QString());
}

std::optional<InboxNotification> InboxScreen::listed(const QString& id) const {
    if (const std::optional<int> row = m_rows->rowOf(id))
        return m_rows->at(*row);
    return std::nullopt;
}

void InboxScreen::appear() {
    if (m_appeared)
        return;
    m_appeared = true;
    start(refreshThenReload());
}

// One after the other: the reload starts only when the permission has been read, and an exception
// leaving the first wait skips it.
QCoro::Task<> InboxScreen::refreshThenReload() {
    co_await guarded(this, m_model.refreshPermission());
    co_await guarded(this, m_model.reload());
}

// Owns the model's task in its own frame, so the work stays alive until it is done.
QCoro::Task<> InboxScreen::carryOut(QCoro::Task<> work) {
    co_await guarded(this, std::move(work));
}

void InboxScreen::read(const QString& id) {
    const std::optional<InboxNotification> item = listed(id);
    if (!item)
        return;
    // A copy, link included, set before the signal so that the view finds it; the sheet keeps its
    // item even if a reload drops the row.
    m_reading = item;
    Q_EMIT sheetRequested();
    InboxNotification withoutLink = *item;
    withoutLink.link.reset();
    m_model.open(withoutLink);
    // What the click changed shows under the sheet at once.
    updateNow();
}

void InboxScreen::doneReading() {
    m_reading = std::nullopt;
}

void InboxScreen::goTo(const NotificationDestination& destination) {
    m_model.setPendingDestination(destination);
}

// An id no longer listed is ignored, as when the row went before the click arrived.
void InboxScreen::remove(const QString& id) {
    if (const std::optional<InboxNotification> item = listed(id)) {
        start(carryOut(m_model.dismiss(*item)));
        updateNow();
    }
}

void InboxScreen::markAllRead() {
    start(carryOut(m_model.markAllRead()));
    updateNow();
}

void InboxScreen::showOlder() {
    start(carryOut(m_model.loadMore()));
}

void InboxScreen::askPermission() {
    start(carryOut(m_model.requestPermission()));
}

void InboxScreen::noteSettingsMissing() {
    m_settingsMissing = true;
}

} // namespace corvane
