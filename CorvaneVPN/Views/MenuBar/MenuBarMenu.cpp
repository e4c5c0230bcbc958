/*
 * Keeps a tray icon and its menu in step with what MenuBarScreen says. Connection state,
 * visibility, panel colour and tray host lead to refreshStatusItem(), which keeps at most one of
 * two kinds of tray item and redraws its icon. Changed entries lead to build(), which edits the
 * one QMenu in place through apply(), make(), dress() and remove(). A click looks up its command
 * in m_runs and queues it to the screen, whose requests for windows or quitting come back as
 * signals. The menu is filled from construction on, but no tray item exists until startObserving()
 * is called.
 */
#include "Views/MenuBar/MenuBarMenu.h"

#include "Views/Common/WindowActions.h"

#include "Preferences/Preferences.h"
#include "Shell/AppUpdateCheck.h"

#include "Appearance/SystemAppearance.h"
#include "Color/Palette.h"
#include "Kit/Look/LookType.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/PlainText.h"
#include "Tray/StatusNotifierHost.h"
#include "Tray/StatusNotifierItem.h"

#include <QApplication>
#include <QDBusConnection>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

#include <optional>

namespace corvane {

using Kind = ConnectionState::Kind;

MenuBarMenu::MenuBarMenu(AppModel& model, WindowActions& windows, AppUpdateCheck& updateCheck,
                         QObject* parent)
    : QObject(parent), m_model(model), m_windows(windows), m_updateCheck(updateCheck),
      m_menu(std::make_unique<QMenu>()), m_screen(new MenuBarScreen(model, updateCheck, this)),
      m_panel(std::make_unique<platform::SystemAppearance>(QDBusConnection::sessionBus())),
      m_quit([] { QApplication::quit(); }) {
    m_menu->setObjectName(QStringLiteral("menuBarMenu"));
    // The icon's ink depends on the panel's look, so it has to be drawn again when that changes.
    connect(m_panel.get(), &platform::SystemAppearance::prefersDarkChanged, this,
            &MenuBarMenu::refreshStatusItem);
    // The item and the menu follow inside each change: a host may keep the menu open or read it
    // without asking first. A click runs once the menu has closed, so no change comes from inside it.
    connect(m_screen, &MenuBarScreen::kindChanged, this, &MenuBarMenu::refreshStatusItem);
    connect(m_screen, &MenuBarScreen::shownChanged, this, &MenuBarMenu::refreshStatusItem);
    connect(m_screen, &MenuBarScreen::entriesChanged, this, &MenuBarMenu::build);
    connect(m_screen, &MenuBarScreen::mainWindowRequested, this,
            [this](const std::optional<MacSheet>& sheet) { m_windows.openMainWindow(sheet); });
    connect(m_screen, &MenuBarScreen::settingsRequested, this, [this] { m_windows.openSettings(); });
    connect(m_screen, &MenuBarScreen::quitRequested, this, [this] { m_quit(); });
    build();
}

MenuBarMenu::~MenuBarMenu() {
    // Both kinds of tray item were given m_menu, so they go before it does. This one has no parent
    // and is deleted by hand.
    delete m_statusItem;
    // The items go while what they run is still kept: each one's end takes its entry out.
    m_notifierItem.reset();
    m_submenus.clear();
    m_menu.reset();
}

void MenuBarMenu::startObserving() {
    // A second call changes nothing, so there is never a second host object or a doubled
    // connection.
    if (m_observing)
        return;
    m_observing = true;
    // A desktop whose tray host comes (or goes) later gets the item then.
    m_host = new platform::StatusNotifierHost(QDBusConnection::sessionBus(), this);
    connect(m_host, &platform::StatusNotifierHost::presentChanged, this, &MenuBarMenu::refreshStatusItem);
    // Uses whatever the host object knows by now; if that is nothing yet, presentChanged brings
    // the item later.
    refreshStatusItem();
}

void MenuBarMenu::refreshStatusItem() {
    // Until observing starts (at start-up) there is no item.
    if (m_observing)
        applyStatusItem(m_screen->isShown(), m_screen->kind());
}

void MenuBarMenu::applyStatusItem(bool visible, Kind kind) {
    m_label = menuBarLabel(kind);
    // A status-notifier host draws the menu from its D-Bus export, plain items and all; the widget
    // tray is for desktops without one. Until the bus has said which, neither is shown.
    const std::optional<bool> host = m_host ? m_host->present() : std::optional<bool>(false);
    // An optional without a value equals neither true nor false, so an unknown host leaves both
    // flags off. A host gives the notifier item; a known absence gives the tray icon, provided the
    // desktop has a system tray.
    const bool notifier = visible && host == true;
    const bool trayIcon = visible && host == false && QSystemTrayIcon::isSystemTrayAvailable();
    // The kind no longer wanted goes before the other is made, so two icons never stand side by
    // side.
    if (!notifier)
        m_notifierItem.reset();
    if (!trayIcon && m_statusItem) {
        delete m_statusItem;
        m_statusItem = nullptr;
    }
    // Made only when missing: a change of connection state keeps the item and merely gives it a
    // new icon and title below.
    if (notifier && !m_notifierItem) {
        m_notifierItem = std::make_unique<platform::StatusNotifierItem>(
            QStringLiteral("corvanevpn"), QStringLiteral("CorvaneVPN"), m_menu.get(),
            QDBusConnection::sessionBus());
        connect(m_notifierItem.get(), &platform::StatusNotifierItem::menuRequested, this,
                [this](QPoint position) { m_menu->popup(position); });
    }
    if (trayIcon && !m_statusItem) {
        // Created without a parent, so this class must delete it: above when it is no longer
        // wanted, and in the destructor.
        m_statusItem = new QSystemTrayIcon;
        m_statusItem->setContextMenu(m_menu.get());
        connect(m_statusItem, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    // Trigger is the plain click. The context click needs no handling, since
                    // setContextMenu() already covers it.
                    if (reason == QSystemTrayIcon::Trigger)
                        m_menu->popup(QCursor::pos());
                });
        m_statusItem->show();
    }
    // Drawn on each call, as either the state or the panel's look may be what changed.
    const QImage image = statusImage(kind, m_panel->prefersDark());
    if (m_notifierItem) {
        m_notifierItem->setIcon(image);
        m_notifierItem->setToolTipTitle(m_label);
    }
    if (m_statusItem) {
        m_statusItem->setIcon(QIcon(QPixmap::fromImage(image)));
        m_statusItem->setToolTip(plainToolTip(m_label));
    }
}

QImage MenuBarMenu::statusImage(Kind kind, bool darkPanel) {
    const bool dotted = menuBarDotted(kind);
    const qreal ratio = 2;
    // A dotted icon is 3 units wider, which gives the dot room past the symbol's right edge. With
    // a kBaseSide of 18, say, the image would be 21 by 18 units and 42 by 36 pixels.
    const int width = kBaseSide + (dotted ? 3 : 0);
    QImage image(QSize(width, kBaseSide) * ratio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that drawing below is in logical units while the image
    // holds twice as many pixels each way.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A tray draws on the panel's own colour, which follows the desktop's light or dark look.
    const QColor ink =
        Corvane::Palette::foreground.resolve(darkPanel ? ColorScheme::dark : ColorScheme::light);
    // The opacity stays set for the rest of the drawing, so it dims the dot as well as the symbol.
    if (menuBarDimmed(kind))
        painter.setOpacity(0.5);
    const SymbolStyle symbol{kBaseSide / SymbolStyle::kBoxScale, Font::Weight::regular};
    symbol.paint(painter, QRectF(0, 0, kBaseSide, kBaseSide),
                 kind == Kind::protected_ ? QStringLiteral("checkmark.shield") : QStringLiteral("power"),
                 ink);
    if (dotted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // Starts 2 units inside the symbol's box at the top, so the dot overlaps its corner and
        // runs on into the added width.
        painter.drawEllipse(QRectF(kBaseSide - 2, 0, kDotSide, kDotSide));
    }
    return image;
}

QImage MenuBarMenu::initialsImage(const QString& initials) {
    const qreal ratio = 2;
    QImage image(QSize(kInitialsSide, kInitialsSide) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Disc and letters both use the light scheme whatever the desktop's look, so their contrast
    // with each other stays the same.
    painter.setBrush(Corvane::Palette::outline.resolve(ColorScheme::light));
    painter.drawEllipse(QRectF(0, 0, kInitialsSide, kInitialsSide));
    painter.setFont(Look::menuInitials().font);
    painter.setPen(Corvane::Palette::onDeep.resolve(ColorScheme::light));
    painter.drawText(QRectF(0, 0, kInitialsSide, kInitialsSide), Qt::AlignCenter, initials);
    return image;
}

QString MenuBarMenu::literalTitle(const QString& title) {
    QString literal = title;
    // Menus read a single & as the mark of a shortcut letter. Doubled, it is shown as typed: "R&D"
    // becomes "R&&D" and appears as "R&D".
    return literal.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void MenuBarMenu::build() {
    apply(m_menu.get(), m_screen->entries());
}

namespace {

// The kind of entry an item shows; plain and action entries are both plain items.
MenuEntry::Kind kindOf(const QAction* action) {
    // The kind is read back from the item itself. A section is a separator with text, so it needs
    // a title to be told from a plain separator.
    if (action->menu())
        return MenuEntry::Kind::submenu;
    if (action->isSeparator())
        return action->text().isEmpty() ? MenuEntry::Kind::separator : MenuEntry::Kind::section;
    return MenuEntry::Kind::action;
}

MenuEntry::Kind itemKind(MenuEntry::Kind kind) {
    // Lets an entry switch between plain and action without a new item, because only its command
    // differs.
    return kind == MenuEntry::Kind::plain ? MenuEntry::Kind::action : kind;
}

// Properties stored on the items: the key finds an item again on the next apply(), the initials
// tell whether its picture is still right.
const char* const kInitialsProperty = "corvaneInitials";
const char* const kKeyProperty = "corvaneKey";

} // namespace

// Changes the menu to match the entries while reusing items, so an open menu is not emptied and
// filled again. Items are matched by key, and keys must be unique within one menu because
// `present` holds one item for each. First every entry gets its item, then leftovers are removed,
// then the order is put right.
void MenuBarMenu::apply(QMenu* menu, const QList<MenuEntry>& entries) {
    QHash<QString, QAction*> present;
    for (QAction* action : menu->actions())
        present.insert(action->property(kKeyProperty).toString(), action);
    QList<QAction*> wanted;
    wanted.reserve(entries.size());
    for (const MenuEntry& entry : entries) {
        // take() also removes the match, so what remains in `present` after the loop is what no
        // entry asked for.
        QAction* action = present.take(entry.key);
        // An item cannot turn into a submenu or a separator here, so a changed kind gets a new one
        // under the same key.
        if (action && kindOf(action) != itemKind(entry.kind)) {
            remove(menu, action);
            action = nullptr;
        }
        if (!action)
            action = make(menu, entry);
        dress(action, entry);
        wanted.append(action);
    }
    for (QAction* gone : std::as_const(present))
        remove(menu, gone);
    // Put each item in its place; one that is there already is left alone.
    for (qsizetype at = 0; at < wanted.size(); ++at) {
        // Read anew at each step because earlier moves shift positions. From A B C to C A B, C is
        // taken out and put before A; A and B are then in place and left alone. Everything before
        // `at` is already right.
        const QList<QAction*> shown = menu->actions();
        if (at < shown.size() && shown.at(at) == wanted.at(at))
            continue;
        if (shown.contains(wanted.at(at)))
            menu->removeAction(wanted.at(at));
        // A null position appends, which is what the last places need. The count is taken again
        // here, since the removal above may have shortened the list.
        menu->insertAction(at < menu->actions().size() ? menu->actions().at(at) : nullptr, wanted.at(at));
    }
}

QAction* MenuBarMenu::make(QMenu* menu, const MenuEntry& entry) {
    QAction* action = nullptr;
    if (entry.kind == MenuEntry::Kind::submenu) {
        // m_submenus owns the QMenu, and the QMenu owns the action returned for it. Such an item
        // gets no run handler, as it only opens its children.
        m_submenus.push_back(std::make_unique<QMenu>());
        action = m_submenus.back()->menuAction();
    } else {
        action = new QAction(menu);
        // A section is made as a separator too; dress() gives it the text that sets it apart.
        action->setSeparator(entry.kind == MenuEntry::Kind::separator ||
                             entry.kind == MenuEntry::Kind::section);
        // Runs once the menu has closed, so an action may change or hide it.
        connect(action, &QAction::triggered, this, [this, action] {
            // Looked up at the click, not when the item was made, so a reused item runs the
            // command it was last dressed with.
            const auto found = m_runs.constFind(action);
            if (found == m_runs.constEnd())
                return;
            // The command is copied into the queued call and stays valid if the item is removed
            // first. With m_screen as the context, the call is dropped if the screen is gone.
            QMetaObject::invokeMethod(
                m_screen, [screen = m_screen, command = *found] { screen->run(command); },
                Qt::QueuedConnection);
        });
        // m_runs is keyed by pointer, so the entry must go with the item, or a later item at the
        // same address could find an old command.
        connect(action, &QObject::destroyed, this, [this, action] { m_runs.remove(action); });
    }
    action->setProperty(kKeyProperty, entry.key);
    return action;
}

void MenuBarMenu::remove(QMenu* menu, QAction* action) {
    menu->removeAction(action);
    if (QMenu* submenu = action->menu()) {
        // Erasing the QMenu destroys its action with it, so the function returns before the delete
        // below, which would free it twice.
        std::erase_if(m_submenus,
                      [submenu](const std::unique_ptr<QMenu>& kept) { return kept.get() == submenu; });
        return;
    }
    delete action;
}

// Puts an entry's values on an item, new or reused, so each field that can change must be set here
// and also cleared when the entry lacks it.
void MenuBarMenu::dress(QAction* action, const MenuEntry& entry) {
    switch (entry.kind) {
    case MenuEntry::Kind::separator:
        return;
    case MenuEntry::Kind::section:
        action->setText(literalTitle(entry.title));
        return;
    case MenuEntry::Kind::submenu: {
        action->setText(literalTitle(entry.title));
        action->setToolTip(plainToolTip(entry.subtitle));
        // A new image is a change even when it looks the same: draw it only for other initials.
        if (action->property(kInitialsProperty).toString() != entry.initials) {
            action->setProperty(kInitialsProperty, entry.initials);
            action->setIcon(entry.initials.isEmpty()
                                ? QIcon()
                                : QIcon(QPixmap::fromImage(initialsImage(entry.initials))));
        }
        // Children go through the same matching one level down, so an open submenu keeps its items
        // too.
        apply(action->menu(), entry.children);
        return;
    }
    case MenuEntry::Kind::plain:
    case MenuEntry::Kind::action: {
        QString text = literalTitle(entry.title);
        // QMenu draws what follows a tab in the shortcut column at the right. A title "Plan" with
        // the detail "A&B" gives "Plan", a tab and "A&&B".
        if (!entry.detail.isEmpty())
            text += QLatin1Char('\t') + literalTitle(entry.detail);
        action->setText(text);
        action->setEnabled(entry.enabled);
        action->setToolTip(plainToolTip(entry.subtitle));
        // Checkable only while checked, so an unchecked entry looks like any other item and shows
        // no empty box.
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        // The entry holds just the key, so "q" gives Ctrl+Q. An empty one clears what a reused
        // item had before.
        action->setShortcut(entry.shortcut.isEmpty()
                                ? QKeySequence()
                                : QKeySequence(QStringLiteral("Ctrl+") + entry.shortcut.toUpper()));
        // An entry without a command also drops an older one, so a reused item does nothing when
        // clicked.
        if (entry.command.kind != MenuCommand::Kind::none)
            m_runs.insert(action, entry.command);
        else
            m_runs.remove(action);
        return;
    }
    }
}

} // namespace corvane
