/*
 * Turns the model's current state into the rows of the status-bar menu, and holds the wording
 * those rows share with the tray icon and the header. Text, check marks and enabled states are
 * read once, while the list is built; the work of a row sits in a closure that runs at the click
 * and reads the model again then. The closures watch the model through a QPointer and do without
 * it once it is gone, but they hold the windows object as a bare pointer, so that object has to
 * outlive the entries.
 */
#include "Views/MenuBar/MenuEntries.h"

#include "Views/Common/WindowActions.h"

#include "Billing/MacSheet.h"
#include "Notifications/NotificationsModel.h"
#include "Preferences/Preferences.h"
#include "Shell/AppUpdating.h"
#include "SmartLocation/SmartLocationModel.h"

#include <QPointer>

namespace corvane {

using Kind = ConnectionState::Kind;

QString menuBarWord(Kind kind) {
    return stateWord(kind);
}

QString menuBarLabel(Kind kind) {
    return QStringLiteral("CorvaneVPN, ") + menuBarWord(kind);
}

bool menuBarDimmed(Kind kind) {
    return kind == Kind::off;
}

// None of these three kinds is off, so an icon is dimmed or dotted but not both, and a connected
// one is neither.
bool menuBarDotted(Kind kind) {
    return kind == Kind::connecting || kind == Kind::reconnecting || kind == Kind::actionNeeded;
}

// The order of the tests is the priority: sign-in first, then a connection that is up, under way
// or failed, and only then the reason why connecting isn't possible. A failed connection therefore
// shows its failure even when a blocker also applies.
QString menuHeaderLine(const AppModel& model) {
    if (!model.user())
        return QStringLiteral("Not signed in");
    const ConnectionState& state = model.connectionState();
    if (const auto* connecting = state.as<ConnectionState::Connecting>())
        return connecting->starting
                   ? QStringLiteral("Starting ") + connecting->starting->locationName + QStringLiteral("…")
                   : QStringLiteral("Connecting…");
    if (state.is<ConnectionState::Connected>()) {
        QString ip;
        // An exit check's address wins over the one the tunnel status reports, which is used only
        // until a check exists.
        if (model.exitCheck())
            ip = model.exitCheck()->ip;
        else if (model.tunnelStatus() && model.tunnelStatus()->exitIP)
            ip = *model.tunnelStatus()->exitIP;
        return QStringLiteral("Connected · ") + ip;
    }
    if (state.is<ConnectionState::Reconnecting>())
        return QStringLiteral("Reconnecting…");
    if (const auto* failed = state.as<ConnectionState::Failed>())
        return title(failed->reason);
    const auto blocker = model.connectBlocker();
    if (!blocker)
        return QStringLiteral("Not connected");
    // There is no default label, so a compiler that warns about enum switches can point out a
    // blocker added without a line here. The empty return after the switch is for a value outside
    // the cases.
    switch (*blocker) {
    case AppModel::ConnectBlocker::notRegistered:
        return QStringLiteral("This ") + model.platform().deviceNoun + QStringLiteral(" isn't set up yet");
    case AppModel::ConnectBlocker::noPlan:
        return QStringLiteral("No active plan");
    case AppModel::ConnectBlocker::allowanceUsed:
        // The reset time is added only when both the access and its allowance are known; otherwise
        // the shorter line stands alone.
        if (model.access() && model.access()->dataAllowance)
            return QStringLiteral("Data used. ") + model.access()->dataAllowance->resetText();
        return QStringLiteral("Data used");
    case AppModel::ConnectBlocker::phoneRequired:
        return QStringLiteral("Verify your phone number");
    case AppModel::ConnectBlocker::locationNotIncluded:
        return QStringLiteral("That's on paid plans");
    case AppModel::ConnectBlocker::deviceLimit:
        return QStringLiteral("Device limit reached");
    case AppModel::ConnectBlocker::noLocations:
        return QStringLiteral("No locations available");
    case AppModel::ConnectBlocker::noTarget:
        return QStringLiteral("Choose a location to connect");
    }
    return {};
}

bool menuHeaderOn(const AppModel& model) {
    return model.connectionState().isActive();
}

// Signed out, the line stays "Not signed in" even if a target is still set. Signed in with a
// target and nothing in the way, it reads "Not connected · " followed by the target's title.
QString menuStatusLine(const AppModel& model) {
    const QString line = menuHeaderLine(model);
    if (!model.user() || !model.target())
        return line;
    return line + QStringLiteral(" · ") + model.title(*model.target());
}

QString menuToggleTitle(const AppModel& model) {
    return menuHeaderOn(model) ? QStringLiteral("Disconnect") : QStringLiteral("Connect");
}

// The state is read at the click, not taken from the title the row was built with, so a connection
// that came up in between is disconnected. Blockers are looked at only on the way up: a used-up
// allowance, say, can't keep someone from disconnecting.
void menuHeaderToggle(AppModel& model, const WindowActions& windows) {
    if (model.connectionState().isActive()) {
        model.toggleConnection();
        return;
    }
    if (model.connectBlocker()) {
        // The page is chosen before the window is opened, so the connect page is already set when
        // it comes up.
        model.setScreen(Screen::connect);
        windows.openMainWindow();
        return;
    }
    model.toggleConnection();
}

// A limit below 1 counts as no limit to show. Used 3 with limit 5 gives "3 of 5 devices · " and
// the plan; used 1 with limit 0 gives "1 device · ", used 2 gives "2 devices · ", and 0 with 0
// leaves the plan alone.
QString accountSubtitle(const DeviceList& devices, bool accessActive) {
    const QString plan = accessActive ? QStringLiteral("Active plan") : QStringLiteral("No active plan");
    if (devices.limit >= 1)
        return QStringLiteral("%1 of %2 devices · ").arg(devices.used).arg(devices.limit) + plan;
    if (devices.used >= 1)
        return QStringLiteral("%1 device%2 · ").arg(devices.used).arg(devices.used == 1 ? "" : "s") + plan;
    return plan;
}

namespace {

MenuEntry separator() {
    return {MenuEntry::Kind::separator};
}

MenuEntry action(QString title, std::function<void()> run, QString subtitle = {}, QString shortcut = {}) {
    MenuEntry entry;
    entry.title = std::move(title);
    entry.run = std::move(run);
    entry.subtitle = std::move(subtitle);
    entry.shortcut = std::move(shortcut);
    return entry;
}

// What a row's closure needs at the click. It is captured by value, since the instance made in
// menuEntries is gone long before a row is clicked.
struct Context {
    QPointer<AppModel> model;
    const WindowActions* windows;

    void showMain() const { windows->openMainWindow(); }
    void showPlans() const { windows->openMainWindow(MacSheet::plans()); }
    // Copies the whole context into the closure. If the model is gone by the click, the page
    // change is skipped and the window still opens.
    std::function<void()> screen(Screen screen) const {
        return [*this, screen] {
            if (model)
                model->setScreen(screen);
            showMain();
        };
    }
};

// A row that selects a target without opening the window. The target is copied into the closure,
// so the list it came from may change afterwards.
MenuEntry targetItem(const Context& context, const AppModel& model, const ConnectTarget& target,
                     const QString& title, const QString& detail) {
    MenuEntry entry = action(title, [model = context.model, target] {
        if (model)
            model->select(target);
    });
    entry.detail = detail;
    // With no target chosen the comparison is false, so no row is checked.
    entry.checked = model.target() == target;
    return entry;
}

// Falls back to the bare code when the model has no location for it, so the row still has a title.
QString shortNameOr(const AppModel& model, const QString& code) {
    const auto location = model.location(code);
    return location ? location->shortName() : code;
}

MenuEntry placeItem(const Context& context, const AppModel& model) {
    MenuEntry place{MenuEntry::Kind::submenu};
    place.title = model.target() ? model.title(*model.target()) : QStringLiteral("Choose a Location");
    place.subtitle = model.target() ? model.ipLabel(*model.target())
                                    : QStringLiteral("A shared location or your dedicated IP");
    QList<MenuEntry>& items = place.children;
    // Set once a group has been added, so a separator goes between groups and not above the first.
    // With no pins, no locations and no recents, the submenu is just the two page links with no
    // separator.
    bool shown = false;
    const QSet<QString>& pinned = model.preferences().pinnedDedicatedIPs();
    QList<MenuEntry> pinnedItems;
    // Walks the dedicated IPs rather than the pins, so the rows follow the model's order and a
    // pinned id without a matching IP yields no row.
    for (const DedicatedIP& ip : model.dedicatedIPs())
        if (pinned.contains(ip.id))
            pinnedItems.append(
                targetItem(context, model, ConnectTarget::dedicatedIP(ip.id, ip.locationCode),
                           shortNameOr(model, ip.locationCode),
                           ip.owner.isPersonal() ? QStringLiteral("Personal") : ip.owner.name));
    if (!pinnedItems.isEmpty()) {
        items.append({MenuEntry::Kind::section, QStringLiteral("Pinned Dedicated IPs")});
        items.append(pinnedItems);
        shown = true;
    }
    if (!model.connectableLocations().isEmpty()) {
        if (shown)
            items.append(separator());
        const auto smart = model.location(ConnectTarget::smart());
        items.append(targetItem(context, model, ConnectTarget::smart(), SmartLocationModel::title(),
                                smart ? smart->shortName() : QStringLiteral("Fastest")));
        shown = true;
    }
    // Smart targets are dropped before the cut to three, because that choice has its own row
    // above. Recents of smart, A, B, C give A, B, C; cutting first would leave only A and B.
    QList<ConnectTarget> recents;
    for (const ConnectTarget& target : model.preferences().recents())
        if (!target.isSmart())
            recents.append(target);
    if (!recents.isEmpty()) {
        if (shown)
            items.append(separator());
        items.append({MenuEntry::Kind::section, QStringLiteral("Recent")});
        for (const ConnectTarget& target : recents.mid(0, 3))
            items.append(targetItem(context, model, target, shortNameOr(model, target.locationCode()),
                                    target.kind() == ConnectTarget::Kind::dedicatedIP
                                        ? QStringLiteral("Dedicated")
                                        : QStringLiteral("Shared")));
        shown = true;
    }
    if (shown)
        items.append(separator());
    items.append(action(QStringLiteral("All Locations"), context.screen(Screen::locations)));
    items.append(action(QStringLiteral("Dedicated IPs"), context.screen(Screen::dedicatedIPs)));
    return place;
}

MenuEntry accountItem(const Context& context, const AppModel& model, const User& user) {
    MenuEntry account{MenuEntry::Kind::submenu};
    account.title = user.email;
    account.initials = user.initials();
    account.subtitle = accountSubtitle(model.devices(), model.accessActive());
    account.children = {
        action(QStringLiteral("Account"), context.screen(Screen::user)),
        action(QStringLiteral("Devices"), context.screen(Screen::devices)),
        action(QStringLiteral("Invite Friends"),
               [context] {
                   // The destination is stored before the window is opened, so it is already
                   // pending when the window comes up.
                   if (context.model)
                       context.model->notifications().setPendingDestination(
                           NotificationDestination::invite());
                   context.showMain();
               }),
        separator(),
        action(QStringLiteral("Billing"),
               [context] {
                   if (!context.model) {
                       context.showMain();
                       return;
                   }
                   // Decided at the click, so a subscription that began after the menu was built
                   // leads to billing rather than plans.
                   const bool plans = context.model->isFree() || !context.model->subscription();
                   context.windows->openMainWindow(plans ? MacSheet::plans() : MacSheet::billing());
               }),
    };
    return account;
}

} // namespace

QList<MenuEntry> menuEntries(AppModel& model, const WindowActions& windows, AppUpdateNeed need,
                             std::function<void()> quit) {
    const Context context{QPointer<AppModel>(&model), &windows};
    QList<MenuEntry> entries;
    // A required update replaces the whole menu: the early return leaves no way to connect, pick a
    // place or reach the settings, only to update, disconnect an active tunnel or quit.
    if (need == AppUpdateNeed::required) {
        MenuEntry notice{MenuEntry::Kind::plain, QStringLiteral("Update Required"),
                         QStringLiteral("This version no longer works with CorvaneVPN's servers")};
        notice.enabled = false;
        entries.append(notice);
        entries.append(separator());
        entries.append(action(QStringLiteral("Update CorvaneVPN"), [context] { context.showMain(); }));
        // Only ever a disconnect: a tunnel that dropped meanwhile is not started again.
        if (model.connectionState().isActive())
            entries.append(action(QStringLiteral("Disconnect"), [model = context.model] {
                if (model)
                    model->disconnect();
            }));
        entries.append(separator());
        entries.append(action(QStringLiteral("Quit CorvaneVPN"), quit, {}, QStringLiteral("q")));
        return entries;
    }
    // The header as two items: the status line, and the switch's action with the switch's rules.
    MenuEntry status{MenuEntry::Kind::plain, menuStatusLine(model)};
    status.enabled = false;
    entries.append(status);
    MenuEntry toggle = action(menuToggleTitle(model), [model = context.model, windows = context.windows] {
        if (model)
            menuHeaderToggle(*model, *windows);
    });
    // Signed out, the row stays in place but can't be clicked.
    toggle.enabled = model.user().has_value();
    entries.append(toggle);
    entries.append(separator());
    if (const auto& user = model.user()) {
        entries.append(accountItem(context, model, *user));
        if (const auto allowance = model.visibleAllowance())
            entries.append(action(
                allowance->usageText(), [context] { context.showPlans(); },
                allowance->resetText() + QStringLiteral(" · See plans")));
        // Active access gets the place submenu. Without it, an account that isn't free gets one
        // row leading to the plans, worded by whether a subscription lapsed; a free account gets
        // neither.
        if (model.accessActive())
            entries.append(placeItem(context, model));
        else if (!model.isFree())
            entries.append(model.lapsedSubscription()
                               ? action(
                                     QStringLiteral("Renew Plan"), [context] { context.showPlans(); },
                                     QStringLiteral("Your plan has ended · renew it to connect"))
                               : action(
                                     QStringLiteral("See Plans"), [context] { context.showPlans(); },
                                     QStringLiteral("No active plan · choose one to connect")));
    } else {
        entries.append(action(QStringLiteral("Sign In"), context.screen(Screen::connect)));
    }
    entries.append(separator());
    if (const auto& updater = model.updater())
        if (const auto version = updater->readyVersion()) {
            // Held weakly so that a menu entry doesn't keep the updater alive; once the updater is
            // gone the click does nothing.
            std::weak_ptr<AppUpdating> weak = updater;
            entries.append(
                action(QStringLiteral("Version ") + *version + QStringLiteral(" Is Ready"), [weak] {
                    if (const auto strong = weak.lock())
                        strong->checkForUpdates();
                }));
            entries.append(separator());
        }
    entries.append(action(
        QStringLiteral("Settings"), [context] { context.windows->openSettings(); }, {}, QStringLiteral(",")));
    entries.append(action(QStringLiteral("Open CorvaneVPN"), [context] { context.showMain(); }));
    entries.append(separator());
    entries.append(action(QStringLiteral("Quit CorvaneVPN"), quit, {}, QStringLiteral("q")));
    return entries;
}

} // namespace corvane
