/*
 * Gives tests a Qt-side view of a menu held by libdbusmenu-glib. Reads copy the client's GLib item
 * tree into plain values, so a test's condition never holds a GLib pointer. The waits turn the
 * event loop and check again, against a fresh copy of the menu or the count of answers. Clicks
 * leave as activation events, and their results come back through a GLib signal that feeds the
 * answer count and the refusals.
 */
#include "MenuClient.h"

#include <libdbusmenu-glib/client.h>
#include <libdbusmenu-glib/menuitem.h>

#include <QTest>

// The panels' menu client keeps a few strings of GLib's for the life of the process; its stack ends
// in GLib, which LeakSanitizer can't unwind past. Only programs that link this client take this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0.so\n";
}

namespace corvane::test {

namespace {

MenuClient::Item snapshot(DbusmenuMenuitem* item) {
    MenuClient::Item out;
    out.id = dbusmenu_menuitem_get_id(item);
    const gchar* type = dbusmenu_menuitem_property_get(item, DBUSMENU_MENUITEM_PROP_TYPE);
    out.label = type && g_strcmp0(type, DBUSMENU_CLIENT_TYPES_SEPARATOR) == 0
                    ? QStringLiteral("-")
                    : QString::fromUtf8(dbusmenu_menuitem_property_get(item, DBUSMENU_MENUITEM_PROP_LABEL));
    out.enabled = dbusmenu_menuitem_property_get_bool(item, DBUSMENU_MENUITEM_PROP_ENABLED);
    for (GList* child = dbusmenu_menuitem_get_children(item); child; child = child->next)
        out.children.append(snapshot(DBUSMENU_MENUITEM(child->data)));
    return out;
}

} // namespace

QStringList MenuClient::Item::labels() const {
    QStringList out;
    for (const Item& child : children)
        out.append(child.label);
    return out;
}

// An item's id comes before those below it: children 1 (holding 2 and 3) and 4 give 1, 2, 3, 4.
QList<int> MenuClient::Item::ids() const {
    QList<int> out;
    for (const Item& child : children) {
        out.append(child.id);
        out.append(child.ids());
    }
    return out;
}

// Searches each child's subtree before the next sibling, so a nested match under an earlier child
// wins over a later direct child. The pointer leads into this item's own children and dies with
// them; keep the result of root() in a variable while using it.
const MenuClient::Item* MenuClient::Item::find(const QString& wanted) const {
    for (const Item& child : children) {
        if (child.label == wanted)
            return &child;
        if (const Item* found = child.find(wanted))
            return found;
    }
    return nullptr;
}

MenuClient::MenuClient(const QString& service, const QString& path)
    : m_client(dbusmenu_client_new(service.toUtf8().constData(), path.toUtf8().constData())) {
    g_signal_connect(m_client, DBUSMENU_CLIENT_SIGNAL_EVENT_RESULT, G_CALLBACK(&MenuClient::onEventResult),
                     this);
}

MenuClient::~MenuClient() {
    g_signal_handlers_disconnect_by_data(m_client, this);
    g_object_unref(m_client);
}

MenuClient::Item MenuClient::root() const {
    DbusmenuMenuitem* root = dbusmenu_client_get_root(m_client);
    return root ? snapshot(root) : Item{};
}

bool MenuClient::waitUntil(const std::function<bool(const Item&)>& condition, int timeoutMs) const {
    return QTest::qWaitFor([&] { return condition(root()); }, timeoutMs);
}

// True means only that the event was handed to the client; the menu's answer arrives later, in
// onEventResult.
bool MenuClient::click(int id) {
    DbusmenuMenuitem* root = dbusmenu_client_get_root(m_client);
    DbusmenuMenuitem* item = root ? dbusmenu_menuitem_find_id(root, id) : nullptr;
    if (!item)
        return false;
    dbusmenu_menuitem_handle_event(item, DBUSMENU_MENUITEM_EVENT_ACTIVATED, g_variant_new_int32(0), 0);
    return true;
}

// The count runs from construction, so the answer to a second click is awaited with 2.
bool MenuClient::waitForAnswers(int count, int timeoutMs) const {
    return QTest::qWaitFor([&] { return m_answers >= count; }, timeoutMs);
}

void MenuClient::onEventResult(_DbusmenuClient* client, void* item, char* event, void* data,
                               unsigned timestamp, void* error, void* self) {
    Q_UNUSED(client);
    Q_UNUSED(item);
    Q_UNUSED(event);
    Q_UNUSED(data);
    Q_UNUSED(timestamp);
    auto* menu = static_cast<MenuClient*>(self);
    // A refused click counts as answered too, so waitForAnswers doesn't run into its time-out on a
    // refusal.
    ++menu->m_answers;
    if (error)
        menu->m_refusals.append(QString::fromUtf8(static_cast<GError*>(error)->message));
}

} // namespace corvane::test
