#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct _DbusmenuClient;

namespace corvane::test {

// libdbusmenu-glib's own client of an exported menu, as the panels that draw a tray's menu with it
// hold one: it reads the layout, follows the menu's updates and sends clicks the way they do (as
// EventGroup). It runs on GLib's main context, which Qt's event loop turns in this process.
class MenuClient {
public:
    // One item as the client holds it.
    struct Item {
        int id = 0;
        QString label; // "-" for a separator
        bool enabled = true;
        QList<Item> children;

        QStringList labels() const;
        // Every id below this item, depth first.
        QList<int> ids() const;
        // The first item with this label at any depth; null when none has it.
        const Item* find(const QString& label) const;
    };

    MenuClient(const QString& service, const QString& path);
    ~MenuClient();
    MenuClient(const MenuClient&) = delete;
    MenuClient& operator=(const MenuClient&) = delete;

    // The menu as the client holds it now; no children before it has read the layout.
    Item root() const;
    // Waits, with the events running, until the client's menu satisfies the condition.
    bool waitUntil(const std::function<bool(const Item&)>& condition, int timeoutMs = 20000) const;
    // Clicks the item as a panel does; false when the client holds no such item.
    bool click(int id);
    // Waits until the menu has answered that many clicks; false after the time-out.
    bool waitForAnswers(int count, int timeoutMs = 20000) const;
    // The menu's refusals of clicks, as the client reports them.
    const QStringList& refusals() const { return m_refusals; }

private:
    static void onEventResult(_DbusmenuClient* client, void* item, char* event, void* data,
                              unsigned timestamp, void* error, void* self);

    _DbusmenuClient* m_client;
    int m_answers = 0;
    QStringList m_refusals;
};

} // namespace corvane::test
