/*
 * Serves a QMenu to D-Bus callers, building its answers from the live actions and sending signals
 * when these change. idOf gives an action its number on first sight, and the id maps lead from
 * that number back to the properties and submenus the read calls put together. The event filter on
 * the watched menus only takes notes: a layout flag and a set of changed ids. sendUpdate, queued
 * once per turn or run at once by aboutToShow, compares the current state with m_shape and
 * m_published and emits the difference. exportOn has to follow construction before a host can
 * reach the menu.
 */
#include "Tray/DBusMenuExporter.h"

#include "Log/Logger.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QBuffer>
#include <QDBusError>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <utility>

namespace corvane::platform {

namespace {

const Logger& log() {
    static const Logger logger(QStringLiteral("com.hollin.corvanevpn"), QStringLiteral("tray"));
    return logger;
}

constexpr int kIconSide = 16;

// Encodes the icon for a 16 by 16 box at a pixel ratio of 2, so the image can have up to 32 by 32
// pixels and stays sharp on dense screens.
QByteArray png(const QIcon& icon) {
    const QPixmap pixmap = icon.pixmap(QSize(kIconSide, kIconSide), 2.0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return bytes;
}

// The tip Qt gives an action without one: its text without marks and ellipsis.
QString defaultTip(QString text) {
    text.remove(QStringLiteral("..."));
    // After a removal the loop steps past the character that moved into the gap, so the second
    // mark of a pair survives: "Save && E&xit..." becomes "Save & Exit".
    for (qsizetype at = 0; at < text.size(); ++at)
        if (text.at(at) == QLatin1Char('&'))
            text.remove(at, 1);
    return text.trimmed();
}

// An empty list of names asks for all properties; a name the item does not have is left out of the
// answer.
QVariantMap only(const QVariantMap& properties, const QStringList& names) {
    if (names.isEmpty())
        return properties;
    QVariantMap kept;
    for (const QString& name : names)
        if (const auto found = properties.constFind(name); found != properties.constEnd())
            kept.insert(name, found.value());
    return kept;
}

} // namespace

DBusMenuExporter::DBusMenuExporter(QMenu* menu, QObject* parent)
    : QObject(parent), m_menu(menu), m_connection(QString()) {
    registerTrayDBusTypes();
    watch(menu);
}

DBusMenuExporter::~DBusMenuExporter() {
    if (m_exported)
        m_connection.unregisterObject(m_path);
}

bool DBusMenuExporter::exportOn(QDBusConnection connection, const QString& path) {
    // An exporter serves one path on one connection; a second call changes nothing and returns
    // false.
    if (m_exported || !connection.isConnected())
        return false;
    if (!connection.registerObject(path, this, QDBusConnection::ExportScriptableContents)) {
        log().warning(QStringLiteral("The menu could not be exported at %1"), {publicValue(path)});
        return false;
    }
    m_connection = connection;
    m_path = path;
    m_exported = true;
    // What the host reads first is the base that later changes are measured against.
    m_shape.clear();
    // This walk also hands out the first ids and starts watching the submenus. Numbers follow the
    // depth: a first item with two children takes 1, its children 2 and 3, and the next top-level
    // item 4.
    shapeOf(kRootID, m_shape);
    return true;
}

// Turns "&Save_As\tCtrl+S" into "Save__As · Ctrl+S". A lone "&" at the very end is dropped too.
QString DBusMenuExporter::label(const QString& actionText) {
    const qsizetype tab = actionText.indexOf(QLatin1Char('\t'));
    const QString text = tab < 0 ? actionText : actionText.left(tab);
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('&')) {
            // "&&" is one literal "&"; a lone "&" only marks the next letter.
            if (at + 1 < text.size() && text.at(at + 1) == QLatin1Char('&')) {
                out += c;
                ++at;
            }
        } else if (c == QLatin1Char('_')) {
            out += QLatin1String("__");
        } else {
            out += c;
        }
    }
    // The detail goes through the same rules, so its marks and underscores are treated alike and a
    // further tab gives a further dot. A tab with nothing after it adds no dot.
    if (tab >= 0 && tab + 1 < actionText.size())
        out += QStringLiteral(" · ") + label(actionText.mid(tab + 1));
    return out;
}

QString DBusMenuExporter::textDirection() const {
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                                 : QStringLiteral("ltr");
}

uint DBusMenuExporter::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                 DBusMenuLayoutItem& layout) {
    // For an unknown id the error reply takes the place of the normal one, so the revision
    // returned here does not reach a D-Bus caller.
    if (!knows(parentId)) {
        unknownItem(parentId);
        return m_revision;
    }
    layout = layoutOf(parentId, recursionDepth, propertyNames);
    return m_revision;
}

// Ids that no item has are passed over without an error, so the answer can be shorter than the
// request.
DBusMenuItemPropertiesList DBusMenuExporter::GetGroupProperties(const QList<int>& ids,
                                                                const QStringList& propertyNames) {
    DBusMenuItemPropertiesList list;
    for (const int id : ids)
        if (knows(id)) {
            const QVariantMap properties = propertiesOf(id);
            knowFirst(id, properties);
            // The base above takes the full set and only the answer is filtered; a filtered base
            // would make the properties left out look changed at the next update.
            list.append({id, only(properties, propertyNames)});
        }
    return list;
}

QDBusVariant DBusMenuExporter::GetProperty(int id, const QString& name) {
    if (!knows(id)) {
        unknownItem(id);
        return QDBusVariant(QString());
    }
    return QDBusVariant(propertiesOf(id).value(name));
}

void DBusMenuExporter::Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp) {
    Q_UNUSED(data);
    Q_UNUSED(timestamp);
    if (!event(id, eventId))
        unknownItem(id);
}

// Handles the events in order and returns the ids that no item has; one bad id does not stop the
// rest.
QList<int> DBusMenuExporter::EventGroup(const DBusMenuEventList& events) {
    QList<int> errors;
    for (const DBusMenuEvent& each : events)
        if (!event(each.id, each.eventId))
            errors.append(each.id);
    return errors;
}

bool DBusMenuExporter::AboutToShow(int id) {
    if (!knows(id)) {
        unknownItem(id);
        return false;
    }
    return aboutToShow(id);
}

// Sorts the ids into two answers: the returned list holds the items whose opening changed the
// layout, idErrors those that are unknown. A known item with no change appears in neither.
QList<int> DBusMenuExporter::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    QList<int> updates;
    for (const int id : ids) {
        if (!knows(id))
            idErrors.append(id);
        else if (aboutToShow(id))
            updates.append(id);
    }
    return updates;
}

// Only notes what happened and leaves the comparing to sendUpdate, so a menu that is cleared and
// refilled in one go costs one update. The event itself goes on to the menu untouched.
bool DBusMenuExporter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
        m_layoutChanged = true;
        scheduleUpdate();
        break;
    case QEvent::ActionChanged: {
        const auto found = m_ids.constFind(static_cast<QActionEvent*>(event)->action());
        // An action without an id has not been described to a host yet, so there is nothing to
        // correct.
        if (found != m_ids.constEnd()) {
            m_changedItems.insert(found.value());
            scheduleUpdate();
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Gives the action's id, assigning the next number on first sight. Counting starts at 1 because 0
// is the root.
int DBusMenuExporter::idOf(QAction* action) {
    if (const auto found = m_ids.constFind(action); found != m_ids.constEnd())
        return found.value();
    const int id = m_nextID++;
    m_ids.insert(action, id);
    m_actions.insert(id, action);
    // Ids are never reused: a host that clicks an item of an older layout reaches nothing.
    connect(action, &QObject::destroyed, this, [this, action, id] {
        // The action is already being destroyed, so its pointer serves as a key and is not
        // followed. Without this removal a new action at the same address would inherit the old
        // id.
        m_ids.remove(action);
        m_actions.remove(id);
        m_published.remove(id);
        m_changedItems.remove(id);
    });
    return id;
}

QAction* DBusMenuExporter::actionOf(int id) const {
    return m_actions.value(id).data();
}

// The root counts as known while the menu lives, any other id while its action does.
bool DBusMenuExporter::knows(int id) const {
    return id == kRootID ? !m_menu.isNull() : actionOf(id) != nullptr;
}

QMenu* DBusMenuExporter::menuOf(int id) const {
    if (id == kRootID)
        return m_menu.data();
    const QAction* action = actionOf(id);
    return action ? action->menu() : nullptr;
}

void DBusMenuExporter::watch(QMenu* menu) {
    // Walks over the menus call this again and again; the set keeps one destroyed connection per
    // menu. The entry goes with the menu, so a later menu at the same address is watched afresh.
    if (!menu || m_watched.contains(menu))
        return;
    m_watched.insert(menu);
    menu->installEventFilter(this);
    connect(menu, &QObject::destroyed, this, [this, menu] { m_watched.remove(menu); });
}

QVariantMap DBusMenuExporter::propertiesOf(int id) const {
    QVariantMap properties;
    if (id == kRootID) {
        properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        return properties;
    }
    const QAction* action = actionOf(id);
    if (!action)
        return properties;
    // A separator with a title is a section heading: shown as a title nobody can click.
    const bool heading = action->isSeparator() && !action->text().isEmpty();
    // A separator without text carries no label, toggle or icon, just its type and the two states
    // set at the end.
    if (action->isSeparator() && !heading) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        properties.insert(QStringLiteral("label"), label(action->text()));
        if (action->menu())
            properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        if (action->isCheckable()) {
            const bool radio = action->actionGroup() && action->actionGroup()->isExclusive();
            properties.insert(QStringLiteral("toggle-type"),
                              radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
            // Sent as 0 too, so that unchecking reaches the host as a changed value and not as a
            // property that went away.
            properties.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
        }
        if (!action->icon().isNull())
            properties.insert(QStringLiteral("icon-data"), png(action->icon()));
        // A tip of its own, not the one Qt makes from the text.
        const QString tip = action->toolTip();
        // For the text "Save &As..." a tip of "Save As" is the automatic one and is not sent;
        // "Save under a new name" is.
        if (!tip.isEmpty() && tip != defaultTip(action->text()))
            properties.insert(QStringLiteral("accessible-desc"), tip);
    }
    // Said always, so that an update that turns them back on is never lost.
    properties.insert(QStringLiteral("enabled"), action->isEnabled() && !heading);
    properties.insert(QStringLiteral("visible"), action->isVisible());
    return properties;
}

// Depth counts the levels of children to include: 0 gives the item alone, 1 adds its direct
// children. A negative depth never counts down to 0, so it gives the whole tree.
DBusMenuLayoutItem DBusMenuExporter::layoutOf(int id, int depth, const QStringList& names) {
    const QVariantMap properties = propertiesOf(id);
    knowFirst(id, properties);
    DBusMenuLayoutItem item{id, only(properties, names), {}};
    QMenu* menu = menuOf(id);
    if (!menu || depth == 0)
        return item;
    watch(menu);
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions)
        item.children.append(layoutOf(idOf(action), depth - 1, names));
    return item;
}

bool DBusMenuExporter::aboutToShow(int id) {
    QMenu* menu = menuOf(id);
    if (!menu)
        return false;
    // A menu built on opening builds itself now; the host learns at once whether to read it anew.
    watch(menu);
    // Slots connected directly fill the menu before this returns, and the event filter notes their
    // changes. sendUpdate can therefore compare at once; the update queued meanwhile finds those
    // notes already used up.
    Q_EMIT menu->aboutToShow();
    return sendUpdate();
}

void DBusMenuExporter::shapeOf(int id, Shape& shape) {
    QMenu* menu = menuOf(id);
    if (!menu)
        return;
    watch(menu);
    QList<int>& children = shape[id];
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        const int child = idOf(action);
        children.append(child);
        shapeOf(child, shape);
    }
}

// The result says whether the id is known, not whether something was triggered: hover events and
// clicks on separators or submenu items are accepted and do nothing.
bool DBusMenuExporter::event(int id, const QString& eventId) {
    if (!knows(id))
        return false;
    if (eventId != QLatin1String("clicked"))
        return true;
    QAction* action = actionOf(id);
    if (!action || action->menu() || action->isSeparator())
        return true;
    // After the call has returned: what the action does may rebuild this very menu.
    QMetaObject::invokeMethod(
        this,
        [target = QPointer<QAction>(action)] {
            // The action may have been deleted or disabled between the click and this turn, so
            // both are checked again.
            if (target && target->isEnabled())
                target->trigger();
        },
        Qt::QueuedConnection);
    return true;
}

// Callable from plain C++ too, where there is no D-Bus message to answer.
void DBusMenuExporter::unknownItem(int id) {
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("No menu item has the id %1").arg(id));
}

void DBusMenuExporter::scheduleUpdate() {
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before sending, so that a change made by a slot during the update can queue
            // the next one.
            m_updateScheduled = false;
            sendUpdate();
        },
        Qt::QueuedConnection);
}

// A new layout outranks single properties: when the shape differs, LayoutUpdated alone is sent and
// the rest is skipped. Otherwise the noted items are compared one by one, and false tells
// aboutToShow that no new read of the layout is needed.
bool DBusMenuExporter::sendUpdate() {
    if (std::exchange(m_layoutChanged, false)) {
        Shape shape;
        shapeOf(kRootID, shape);
        // Items that left and came back in the same turn leave the layout as the host knows it.
        if (shape != m_shape) {
            m_shape = std::move(shape);
            // The notes can go because the loop below brings the bases up to date; keeping them
            // would only repeat the comparison later.
            m_changedItems.clear();
            // Every host reads the whole menu again after a new layout: what it reads then is what it knows.
            for (auto at = m_published.begin(); at != m_published.end();) {
                if (knows(at.key())) {
                    at.value() = propertiesOf(at.key());
                    ++at;
                } else {
                    at = m_published.erase(at);
                }
            }
            // Raised before the signal, so a host that answers it with GetLayout gets the same
            // number back.
            ++m_revision;
            Q_EMIT LayoutUpdated(m_revision, kRootID);
            return true;
        }
    }
    DBusMenuItemPropertiesList updated;
    DBusMenuItemRemovedPropertiesList removed;
    for (const int id : std::as_const(m_changedItems)) {
        if (!knows(id))
            continue;
        const QVariantMap properties = propertiesOf(id);
        // An item not described before has an empty base here, so its whole set goes out as
        // changed.
        const QVariantMap before = m_published.value(id);
        // A setter that wrote the value the item had tells the host nothing.
        if (properties == before)
            continue;
        // Checking an item moves toggle-state from 0 to 1 and sends that one value. An icon taken
        // away has no new value to send, so "icon-data" goes by name into the removed list
        // instead.
        QVariantMap changed;
        for (auto at = properties.constBegin(); at != properties.constEnd(); ++at)
            if (before.value(at.key()) != at.value())
                changed.insert(at.key(), at.value());
        QStringList gone;
        for (auto at = before.constBegin(); at != before.constEnd(); ++at)
            if (!properties.contains(at.key()))
                gone.append(at.key());
        // The full set becomes the new base, not just the difference; otherwise the untouched
        // properties would look new next time.
        publish(id, properties);
        if (!changed.isEmpty())
            updated.append({id, changed});
        if (!gone.isEmpty())
            removed.append({id, gone});
    }
    m_changedItems.clear();
    if (!updated.isEmpty() || !removed.isEmpty())
        Q_EMIT ItemsPropertiesUpdated(updated, removed);
    return false;
}

} // namespace corvane::platform
