/*
 * Creates one window per chosen widget, places them in a corner of the primary screen and rebuilds
 * their content on each reload notification.
 */
#include "WidgetHost.h"

#include "SharedStatusStore.h"

#include "DarwinNotifications/DarwinNotificationCenter.h"

#include <QGuiApplication>
#include <QScreen>

namespace corvane {

WidgetHost::WidgetHost(HostOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    // The windows get no parent, so the destructor has to delete them.
    for (const HostedWidget widget : m_options.widgets)
        m_windows.append(new HostWindow(widget));
}

WidgetHost::~WidgetHost() {
    qDeleteAll(m_windows);
}

void WidgetHost::start() {
    platform::DarwinNotificationCenter::shared().observe(SharedStatusStore::reloadNotification, this,
                                                         [this] { reloadAll(); });
    QList<QSize> sizes;
    for (const HostWindow* window : m_windows)
        sizes.append(window->size());
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The available geometry leaves out the menu bar and the Dock. Without a screen, a 1280 by 800
    // area lets the positions still be computed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // The sizes go in in window order, and the loop below pairs points and windows by index.
    const QList<QPoint> points = HostOptions::positions(area, sizes, m_options.corner);
    for (qsizetype i = 0; i < m_windows.size(); ++i) {
        m_windows[i]->move(points[i]);
        m_windows[i]->show();
    }
}

void WidgetHost::reloadAll() {
    for (HostWindow* window : m_windows)
        window->reload();
}

} // namespace corvane
