#include "Views/MenuBar/MenuBarMenu.h"

#include "Views/Common/ModelValues.h"
#include "Views/Common/WindowActions.h"

#include "Preferences/Preferences.h"
#include "Shell/AppUpdateCheck.h"

#include "Appearance/SystemAppearance.h"
#include "Color/Palette.h"
#include "Kit/Look/LookType.h"
#include "Kit/Support/PageReads.h"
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

namespace {

std::optional<QString> exitAddress(const std::optional<TunnelStatus>& status) {
    return status ? status->exitIP : std::nullopt;
}

} // namespace

MenuBarMenu::MenuBarMenu(AppModel& model, WindowActions& windows, AppUpdateCheck& updateCheck,
                         QObject* parent)
    : QObject(parent), m_model(model), m_windows(windows), m_updateCheck(updateCheck),
      m_menu(std::make_unique<QMenu>()),
      m_panel(std::make_unique<platform::SystemAppearance>(QDBusConnection::sessionBus())),
      m_quit([] { QApplication::quit(); }) {
    m_menu->setObjectName(QStringLiteral("menuBarMenu"));
    // Built afresh each time it opens, so it shows the model of that moment.
    connect(m_menu.get(), &QMenu::aboutToShow, this, &MenuBarMenu::build);
    connect(m_panel.get(), &platform::SystemAppearance::prefersDarkChanged, this,
            &MenuBarMenu::refreshStatusItem);
    // The item follows inside each change: at times it is all a person sees of the application.
    m_itemReads = new PageReads(
        this, [this] { refreshStatusItem(); }, PageReads::Timing::atOnce);
    // A host may keep the menu open or read it without asking first: an exported menu follows
    // every value it shows, once the change that asked for it has run its course (a click on the
    // menu may be what changed it).
    m_reads = new PageReads(this, [this] {
        if (m_notifierItem)
            build();
    });
    m_reads->watch(&m_updateCheck, &AppUpdateCheck::needChanged);
    // A status comes every second while traffic flows; of it the menu shows only the exit address.
    connect(&m_model, &AppModel::tunnelStatusChanged, this, [this] {
        if (m_shownExit.changes(exitAddress(m_model.tunnelStatus())))
            m_reads->request();
    });
}

MenuBarMenu::~MenuBarMenu() {
    delete m_statusItem;
    // The items go while what they run is still kept: each one's end takes its entry out.
    m_notifierItem.reset();
    m_submenus.clear();
    m_menu.reset();
}

void MenuBarMenu::startObserving() {
    if (m_observing)
        return;
    m_observing = true;
    // A desktop whose tray host comes (or goes) later gets the item then.
    m_host = new platform::StatusNotifierHost(QDBusConnection::sessionBus(), this);
    connect(m_host, &platform::StatusNotifierHost::presentChanged, this, &MenuBarMenu::refreshStatusItem);
    refreshStatusItem();
}

void MenuBarMenu::refreshStatusItem() {
    PageReads& read = *m_itemReads;
    applyStatusItem(read(m_model.preferences(), PreferenceValues::showInMenuBar),
                    read(m_model, AppValues::connectionState).kind());
}

void MenuBarMenu::applyStatusItem(bool visible, Kind kind) {
    m_label = menuBarLabel(kind);
    // A status-notifier host draws the menu from its D-Bus export, plain items and all; the widget
    // tray is for desktops without one. Until the bus has said which, neither is shown.
    const std::optional<bool> host = m_host ? m_host->present() : std::optional<bool>(false);
    const bool notifier = visible && host == true;
    const bool trayIcon = visible && host == false && QSystemTrayIcon::isSystemTrayAvailable();
    if (!notifier)
        m_notifierItem.reset();
    if (!trayIcon && m_statusItem) {
        delete m_statusItem;
        m_statusItem = nullptr;
    }
    if (notifier && !m_notifierItem) {
        // The host may read the menu before it asks to show it.
        build();
        m_notifierItem = std::make_unique<platform::StatusNotifierItem>(
            QStringLiteral("corvanevpn"), QStringLiteral("CorvaneVPN"), m_menu.get(),
            QDBusConnection::sessionBus());
        connect(m_notifierItem.get(), &platform::StatusNotifierItem::menuRequested, this,
                [this](QPoint position) { m_menu->popup(position); });
    }
    if (trayIcon && !m_statusItem) {
        m_statusItem = new QSystemTrayIcon;
        m_statusItem->setContextMenu(m_menu.get());
        connect(m_statusItem, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger)
                        m_menu->popup(QCursor::pos());
                });
        m_statusItem->show();
    }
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
    const int width = kBaseSide + (dotted ? 3 : 0);
    QImage image(QSize(width, kBaseSide) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A tray draws on the panel's own colour, which follows the desktop's light or dark look.
    const QColor ink =
        Corvane::Palette::foreground.resolve(darkPanel ? ColorScheme::dark : ColorScheme::light);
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

QImage MenuBarMenu::initialsImage(const QString& initials) {
    const qreal ratio = 2;
    QImage image(QSize(kInitialsSide, kInitialsSide) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Corvane::Palette::outline.resolve(ColorScheme::light));
    painter.drawEllipse(QRectF(0, 0, kInitialsSide, kInitialsSide));
    painter.setFont(Look::menuInitials().font);
    painter.setPen(Corvane::Palette::onDeep.resolve(ColorScheme::light));
    painter.drawText(QRectF(0, 0, kInitialsSide, kInitialsSide), Qt::AlignCenter, initials);
    return image;
}

QString MenuBarMenu::literalTitle(const QString& title) {
    QString literal = title;
    return literal.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void MenuBarMenu::build() {
    PageReads& read = *m_reads;
    // The status line and its switch, the account, the allowance, the places to choose (pinned,
    // smart, recent) and a ready update.
    read.declare(m_model, AppValues::user, AppValues::connectionState, AppValues::exitCheck,
                 AppValues::connectBlocker, AppValues::access, AppValues::target, AppValues::targetTitle,
                 AppValues::targetIPLabel, AppValues::dedicatedIPs, AppValues::locations,
                 AppValues::connectableLocations, AppValues::smartChoice, AppValues::devices,
                 AppValues::accessActive, AppValues::visibleAllowance, AppValues::isFree,
                 AppValues::lapsedSubscription, AppValues::updater);
    read.declare(m_model.preferences(), PreferenceValues::pinnedDedicatedIPs, PreferenceValues::recents);
    m_shownExit.changes(exitAddress(m_model.tunnelStatus()));
    m_entries = menuEntries(m_model, m_windows, m_updateCheck.need(), m_quit);
    apply(m_menu.get(), m_entries);
}

namespace {

// The kind of entry an item shows; plain and action entries are both plain items.
MenuEntry::Kind kindOf(const QAction* action) {
    if (action->menu())
        return MenuEntry::Kind::submenu;
    if (action->isSeparator())
        return action->text().isEmpty() ? MenuEntry::Kind::separator : MenuEntry::Kind::section;
    return MenuEntry::Kind::action;
}

MenuEntry::Kind itemKind(MenuEntry::Kind kind) {
    return kind == MenuEntry::Kind::plain ? MenuEntry::Kind::action : kind;
}

const char* const kInitialsProperty = "corvaneInitials";

} // namespace

void MenuBarMenu::apply(QMenu* menu, const QList<MenuEntry>& entries) {
    const QList<QAction*> present = menu->actions();
    qsizetype at = 0;
    for (const MenuEntry& entry : entries) {
        QAction* action = at < present.size() ? present[at] : nullptr;
        if (!action || kindOf(action) != itemKind(entry.kind)) {
            QAction* made = insert(menu, entry, action);
            if (action)
                remove(menu, action);
            action = made;
        }
        dress(action, entry);
        ++at;
    }
    for (; at < present.size(); ++at)
        remove(menu, present[at]);
}

QAction* MenuBarMenu::insert(QMenu* menu, const MenuEntry& entry, QAction* before) {
    QAction* action = nullptr;
    if (entry.kind == MenuEntry::Kind::submenu) {
        m_submenus.push_back(std::make_unique<QMenu>());
        action = m_submenus.back()->menuAction();
    } else {
        action = new QAction(menu);
        action->setSeparator(entry.kind == MenuEntry::Kind::separator ||
                             entry.kind == MenuEntry::Kind::section);
        // Runs once the menu has closed, so an action may change or hide it.
        connect(action, &QAction::triggered, this, [this, action] {
            if (const std::function<void()> run = m_runs.value(action))
                QMetaObject::invokeMethod(this, run, Qt::QueuedConnection);
        });
        connect(action, &QObject::destroyed, this, [this, action] { m_runs.remove(action); });
    }
    menu->insertAction(before, action);
    return action;
}

void MenuBarMenu::remove(QMenu* menu, QAction* action) {
    menu->removeAction(action);
    if (QMenu* submenu = action->menu()) {
        std::erase_if(m_submenus,
                      [submenu](const std::unique_ptr<QMenu>& kept) { return kept.get() == submenu; });
        return;
    }
    delete action;
}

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
        apply(action->menu(), entry.children);
        return;
    }
    case MenuEntry::Kind::plain:
    case MenuEntry::Kind::action: {
        QString text = literalTitle(entry.title);
        if (!entry.detail.isEmpty())
            text += QLatin1Char('\t') + literalTitle(entry.detail);
        action->setText(text);
        action->setEnabled(entry.enabled);
        action->setToolTip(plainToolTip(entry.subtitle));
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        action->setShortcut(entry.shortcut.isEmpty()
                                ? QKeySequence()
                                : QKeySequence(QStringLiteral("Ctrl+") + entry.shortcut.toUpper()));
        if (entry.run)
            m_runs.insert(action, entry.run);
        else
            m_runs.remove(action);
        return;
    }
    }
}

} // namespace corvane
