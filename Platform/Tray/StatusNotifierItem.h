#pragma once

#include "Tray/TrayDBusTypes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QImage>
#include <QObject>
#include <QPoint>

class QDBusServiceWatcher;
class QMenu;

namespace corvane::platform {

class DBusMenuExporter;

// A tray item as status-notifier desktops show one: the item (org.kde.StatusNotifierItem) under a
// bus name of its own, its menu exported beside it (com.canonical.dbusmenu at /MenuBar), and its
// registration with the desktop's StatusNotifierWatcher, made again whenever a watcher appears.
// The host draws the icon and the menu; the item is a menu (a click shows it). Ending the item
// takes it off the bus.
class StatusNotifierItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ noName)
    Q_PROPERTY(QDBusObjectPath Menu READ menuPath)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QString IconName READ noName)
    Q_PROPERTY(corvane::platform::DBusImageList IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ noName)
    Q_PROPERTY(corvane::platform::DBusImageList OverlayIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionIconName READ noName)
    Q_PROPERTY(corvane::platform::DBusImageList AttentionIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionMovieName READ noName)
    Q_PROPERTY(corvane::platform::DBusToolTip ToolTip READ toolTip)
public:
    static constexpr const char* kInterface = "org.kde.StatusNotifierItem";
    static constexpr const char* kItemPath = "/StatusNotifierItem";
    static constexpr const char* kMenuPath = "/MenuBar";
    static constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
    static constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
    static constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";

    // `id` names the application to the host; `menu` stays the caller's.
    StatusNotifierItem(QString id, QString title, QMenu* menu,
                       QDBusConnection connection = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // Whether the item and its menu are on the bus under the item's name: once the bus granted it,
    // which the item asks for without waiting.
    bool isExported() const { return m_exported; }
    // "org.kde.StatusNotifierItem-<process>-<instance>".
    QString serviceName() const { return m_service; }
    DBusMenuExporter& menu() const { return *m_menu; }

    // The icon at the sizes the image holds: its own pixels and half of them for a 2x image.
    void setIcon(const QImage& image);
    // The tooltip's title, which the protocol keeps plain text.
    void setToolTipTitle(const QString& text);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return m_id; }
    QString title() const { return m_title; }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString noName() const { return {}; }
    QDBusObjectPath menuPath() const { return QDBusObjectPath(QString::fromLatin1(kMenuPath)); }
    bool itemIsMenu() const { return true; }
    DBusImageList iconPixmap() const { return m_icon; }
    DBusImageList noImages() const { return {}; }
    DBusToolTip toolTip() const { return {QString(), {}, m_toolTip, QString()}; }

public Q_SLOTS:
    // A host that draws no menu of its own asks for one at a screen point.
    Q_SCRIPTABLE void ContextMenu(int x, int y);
    Q_SCRIPTABLE void Activate(int x, int y);
    Q_SCRIPTABLE void SecondaryActivate(int x, int y);
    Q_SCRIPTABLE void Scroll(int delta, const QString& orientation);

Q_SIGNALS:
    Q_SCRIPTABLE void NewTitle();
    Q_SCRIPTABLE void NewIcon();
    Q_SCRIPTABLE void NewAttentionIcon();
    Q_SCRIPTABLE void NewOverlayIcon();
    Q_SCRIPTABLE void NewToolTip();
    Q_SCRIPTABLE void NewStatus(const QString& status);
    // The host wants the menu shown by the application itself, at this screen point.
    void menuRequested(QPoint position);

private:
    static QDBusMessage busCall(const QString& method);
    void nameGranted();
    void nameRefused();
    void registerWithWatcher();

    QString m_id;
    QString m_title;
    QDBusConnection m_connection;
    DBusMenuExporter* m_menu;
    QString m_service;
    bool m_nameAsked = false;
    bool m_refused = false;
    bool m_exported = false;
    DBusImageList m_icon;
    QString m_toolTip;
    QDBusServiceWatcher* m_watcher = nullptr;
};

} // namespace corvane::platform
