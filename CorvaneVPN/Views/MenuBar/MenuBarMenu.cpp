#include "Views/MenuBar/MenuBarMenu.h"

#include "Views/MenuBar/MenuHeader.h"
#include "Views/Shell/WindowActions.h"

#include "Preferences/Preferences.h"
#include "Shell/AppUpdateCheck.h"

#include "Color/Palette.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/PlainText.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QWidgetAction>

namespace corvane {

using Kind = ConnectionState::Kind;

MenuBarMenu::MenuBarMenu(AppModel& model, WindowActions& windows, AppUpdateCheck& updateCheck,
                         QObject* parent)
    : QObject(parent), m_model(model), m_windows(windows), m_updateCheck(updateCheck),
      m_menu(std::make_unique<QMenu>()), m_quit([] { QApplication::quit(); }) {
    m_menu->setObjectName(QStringLiteral("menuBarMenu"));
    // Built afresh each time it opens, so it shows the model of that moment.
    connect(m_menu.get(), &QMenu::aboutToShow, this, &MenuBarMenu::build);
}

MenuBarMenu::~MenuBarMenu() {
    delete m_statusItem;
}

void MenuBarMenu::startObserving() {
    if (m_observing)
        return;
    m_observing = true;
    connect(&m_model, &AppModel::machineChanged, this, &MenuBarMenu::refreshStatusItem);
    connect(&m_model.preferences(), &Preferences::showInMenuBarChanged, this,
            &MenuBarMenu::refreshStatusItem);
    refreshStatusItem();
}

void MenuBarMenu::refreshStatusItem() {
    applyStatusItem(m_model.preferences().showInMenuBar(), m_model.connectionState().kind());
}

void MenuBarMenu::applyStatusItem(bool visible, Kind kind) {
    m_label = menuBarLabel(kind);
    const bool trayExists = QSystemTrayIcon::isSystemTrayAvailable();
    if (visible && trayExists && !m_statusItem) {
        m_statusItem = new QSystemTrayIcon;
        m_statusItem->setContextMenu(m_menu.get());
        connect(m_statusItem, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger)
                        m_menu->popup(QCursor::pos());
                });
        m_statusItem->show();
    }
    if (!visible && m_statusItem) {
        delete m_statusItem;
        m_statusItem = nullptr;
    }
    if (m_statusItem) {
        m_statusItem->setIcon(QIcon(QPixmap::fromImage(statusImage(kind))));
        m_statusItem->setToolTip(plainToolTip(m_label));
    }
}

QImage MenuBarMenu::statusImage(Kind kind) {
    const bool dotted = menuBarDotted(kind);
    const qreal ratio = 2;
    const int width = kBaseSide + (dotted ? 3 : 0);
    QImage image(QSize(width, kBaseSide) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A tray draws on a bar of its own colour; the glyph is light with a dimmed off state.
    QColor ink(Qt::white);
    if (menuBarDimmed(kind))
        painter.setOpacity(0.5);
    const SymbolStyle symbol{kBaseSide / SymbolStyle::kBoxScale, Font::Weight::regular};
    symbol.paint(painter, QRectF(0, 0, kBaseSide, kBaseSide),
                 kind == Kind::protected_ ? QStringLiteral("checkmark.shield") : QStringLiteral("power"),
                 ink);
    if (dotted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QRectF(kBaseSide - 2, 0, kDotSide, kDotSide));
    }
    return image;
}

void MenuBarMenu::build() {
    m_menu->clear();
    m_entries = menuEntries(m_model, m_windows, m_updateCheck.need(), m_quit);
    fill(m_menu.get(), m_entries);
}

void MenuBarMenu::fill(QMenu* menu, const QList<MenuEntry>& entries) {
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::header: {
            auto* header = new QWidgetAction(menu);
            header->setDefaultWidget(new MenuHeader(m_model, m_windows));
            menu->addAction(header);
            break;
        }
        case MenuEntry::Kind::separator:
            menu->addSeparator();
            break;
        case MenuEntry::Kind::section:
            menu->addSection(entry.title);
            break;
        case MenuEntry::Kind::submenu: {
            QMenu* sub = menu->addMenu(entry.title);
            sub->menuAction()->setToolTip(plainToolTip(entry.subtitle));
            fill(sub, entry.children);
            break;
        }
        case MenuEntry::Kind::plain:
        case MenuEntry::Kind::action: {
            QString text = entry.title;
            if (!entry.detail.isEmpty())
                text += QLatin1Char('\t') + entry.detail;
            QAction* item = menu->addAction(text);
            item->setEnabled(entry.enabled);
            item->setToolTip(plainToolTip(entry.subtitle));
            if (entry.checked) {
                item->setCheckable(true);
                item->setChecked(true);
            }
            if (!entry.shortcut.isEmpty())
                item->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + entry.shortcut.toUpper()));
            if (entry.run) {
                // Runs once the menu has closed, so an action may rebuild or hide it.
                const std::function<void()> run = entry.run;
                connect(
                    item, &QAction::triggered, this, [run] { run(); }, Qt::QueuedConnection);
            }
            break;
        }
        }
    }
}

} // namespace corvane
