/*
 * Turns the model's present state into the status-bar item's words and look, and into the entries
 * its menu holds. Nothing here keeps state or changes the model: a caller asks again after a
 * change and gets a fresh list. menuEntries puts the menu together, taking the first lines from
 * the header functions and the submenus from the helpers in the unnamed namespace. A clickable
 * entry carries a MenuCommand that says what the click means, and its key tells it apart when an
 * old list is matched with a new one.
 */
#include "Screens/MenuBar/MenuEntries.h"

#include "Preferences/Preferences.h"
#include "Shell/AppUpdating.h"
#include "SmartLocation/SmartLocationModel.h"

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

// The dot marks a state still on its way or one that waits for the person; the other kinds, off
// among them, go without.
bool menuBarDotted(Kind kind) {
    return kind == Kind::connecting || kind == Kind::reconnecting || kind == Kind::actionNeeded;
}

// Goes from the most basic fact to the finest: sign-in first, then the connection's state, and a
// blocker only when none of those states matched. In another order, a live connection could be
// described by what would stop a new one.
QString menuHeaderLine(const AppModel& model) {
    if (!model.user())
        return QStringLiteral("Not signed in");
    const ConnectionState& state = model.connectionState();
    // With a starting place named Oslo this reads "Starting Oslo…"; before the place is known,
    // "Connecting…".
    if (const auto* connecting = state.as<ConnectionState::Connecting>())
        return connecting->starting
                   ? QStringLiteral("Starting ") + connecting->starting->locationName + QStringLiteral("…")
                   : QStringLiteral("Connecting…");
    if (state.is<ConnectionState::Connected>()) {
        // The exit check's answer wins over the address the tunnel reports, which stands in until
        // a check has come back.
        QString ip;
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
    switch (*blocker) {
    case AppModel::ConnectBlocker::notRegistered:
        return QStringLiteral("This ") + model.platform().deviceNoun + QStringLiteral(" isn't set up yet");
    case AppModel::ConnectBlocker::noPlan:
        return QStringLiteral("No active plan");
    // The reset time comes from the allowance, so it's added only while the model still has one to
    // read.
    case AppModel::ConnectBlocker::allowanceUsed:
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
    // Each case above returns, and the switch has no default, so a compiler that warns about
    // unhandled enumerators can point out a blocker added later. Until it gets a case, its line
    // would be empty.
    return {};
}

// Also decides menuToggleTitle's wording, so the switch and the menu item agree on what counts as
// up.
bool menuHeaderOn(const AppModel& model) {
    return model.connectionState().isActive();
}

// For a signed-in person with Oslo chosen and no connection: "Not connected · Oslo". Signed out,
// the place is left off even if the model has one.
QString menuStatusLine(const AppModel& model) {
    const QString line = menuHeaderLine(model);
    if (!model.user() || !model.target())
        return line;
    return line + QStringLiteral(" · ") + model.title(*model.target());
}

QString menuToggleTitle(const AppModel& model) {
    return menuHeaderOn(model) ? QStringLiteral("Disconnect") : QStringLiteral("Connect");
}

// Picks the most exact count it has. A limit of 5 with 3 used gives "3 of 5 devices · Active
// plan"; a limit of 0 with 1 used gives "1 device · Active plan"; with both at 0 the plan stands
// alone.
QString accountSubtitle(const DeviceList& devices, bool accessActive) {
    const QString plan = accessActive ? QStringLiteral("Active plan") : QStringLiteral("No active plan");
    if (devices.limit >= 1)
        return QStringLiteral("%1 of %2 devices · ").arg(devices.used).arg(devices.limit) + plan;
    if (devices.used >= 1)
        return QStringLiteral("%1 device%2 · ").arg(devices.used).arg(devices.used == 1 ? "" : "s") + plan;
    return plan;
}

// Compares each field, and the children in depth through QList's own comparison. MenuBarScreen
// keeps the list in a bindable property, which signals only when the new value differs from the
// old, so a field added to MenuEntry must be added here too or a change in it alone won't reach
// the menu.
bool operator==(const MenuEntry& a, const MenuEntry& b) {
    return a.kind == b.kind && a.title == b.title && a.subtitle == b.subtitle && a.detail == b.detail &&
           a.enabled == b.enabled && a.checked == b.checked && a.shortcut == b.shortcut &&
           a.initials == b.initials && a.command == b.command && a.key == b.key && a.children == b.children;
}

namespace {

using Command = MenuCommand::Kind;

// Separators have nothing else to tell them apart, so each one in a menu needs a key of its own.
MenuEntry separator(QString key) {
    MenuEntry entry{MenuEntry::Kind::separator};
    entry.key = std::move(key);
    return entry;
}

// The key comes from the title, as in "section:Recent", so two sections of one menu can't share a
// title.
MenuEntry section(QString title) {
    MenuEntry entry{MenuEntry::Kind::section, title};
    entry.key = QStringLiteral("section:") + title;
    return entry;
}

// The kind, enabled and checked keep MenuEntry's defaults, a plain clickable item; callers that
// need otherwise set them on the result.
MenuEntry action(QString key, QString title, MenuCommand command, QString subtitle = {},
                 QString shortcut = {}) {
    MenuEntry entry;
    entry.key = std::move(key);
    entry.title = std::move(title);
    entry.command = std::move(command);
    entry.subtitle = std::move(subtitle);
    entry.shortcut = std::move(shortcut);
    return entry;
}

// The braces follow MenuCommand's field order. The empty middle one is the target, which in this
// menu only a select command fills.
MenuCommand screen(Screen screen) {
    return {Command::showScreen, std::nullopt, screen};
}

// A dedicated IP is keyed by its id and not its location, since several can sit in one location
// and would otherwise share a key.
QString targetKey(const ConnectTarget& target) {
    if (target.isSmart())
        return QStringLiteral("smart");
    if (const auto id = target.dedicatedIPID())
        return QStringLiteral("ip:") + *id;
    return QStringLiteral("location:") + target.locationCode();
}

// One target can be listed both as pinned and as recent. The section prefix keeps the keys apart,
// "pinned:ip:7" and "recent:ip:7", and both items are checked when that target is the chosen one.
// With no target chosen the comparison is false for each item.
MenuEntry targetItem(const AppModel& model, const QString& section, const ConnectTarget& target,
                     const QString& title, const QString& detail) {
    MenuEntry entry = action(section + targetKey(target), title, {Command::select, target});
    entry.detail = detail;
    entry.checked = model.target() == target;
    return entry;
}

// A pinned or recent place may have left the model's list; its code then serves as the title, so
// the item isn't blank.
QString shortNameOr(const AppModel& model, const QString& code) {
    const auto location = model.location(code);
    return location ? location->shortName() : code;
}

// The submenu of places: pinned dedicated IPs, the smart choice, recent places, then the two full
// lists. The first three groups may each be missing; the lists always close it.
MenuEntry placeItem(const AppModel& model) {
    MenuEntry place{MenuEntry::Kind::submenu};
    place.key = QStringLiteral("place");
    place.title = model.target() ? model.title(*model.target()) : QStringLiteral("Choose a Location");
    place.subtitle = model.target() ? model.ipLabel(*model.target())
                                    : QStringLiteral("A shared location or your dedicated IP");
    QList<MenuEntry>& items = place.children;
    // Set once a group is in. A later group puts a separator before itself only then, so the
    // submenu doesn't open with one.
    bool shown = false;
    const QSet<QString>& pinned = model.preferences().pinnedDedicatedIPs();
    // Walks the model's IPs rather than the pinned set: a QSet has no stable order, and a pinned
    // id that the model no longer lists drops out by itself.
    QList<MenuEntry> pinnedItems;
    for (const DedicatedIP& ip : model.dedicatedIPs())
        if (pinned.contains(ip.id))
            pinnedItems.append(targetItem(
                model, QStringLiteral("pinned:"), ConnectTarget::dedicatedIP(ip.id, ip.locationCode),
                shortNameOr(model, ip.locationCode),
                ip.owner.isPersonal() ? QStringLiteral("Personal") : ip.owner.name));
    if (!pinnedItems.isEmpty()) {
        items.append(section(QStringLiteral("Pinned Dedicated IPs")));
        items.append(pinnedItems);
        shown = true;
    }
    // The smart choice needs at least one location to pick from.
    if (!model.connectableLocations().isEmpty()) {
        if (shown)
            items.append(separator(QStringLiteral("-smart")));
        // The detail names the location the model gives for the smart choice at this moment, or
        // "Fastest" when it gives none.
        const auto smart = model.location(ConnectTarget::smart());
        items.append(targetItem(model, {}, ConnectTarget::smart(), SmartLocationModel::title(),
                                smart ? smart->shortName() : QStringLiteral("Fastest")));
        shown = true;
    }
    // Smart has its own item above, so it is taken out before the cut to three. From smart, A, B,
    // C, D the menu shows A, B, C; cutting first would leave only A and B.
    QList<ConnectTarget> recents;
    for (const ConnectTarget& target : model.preferences().recents())
        if (!target.isSmart())
            recents.append(target);
    if (!recents.isEmpty()) {
        if (shown)
            items.append(separator(QStringLiteral("-recent")));
        items.append(section(QStringLiteral("Recent")));
        for (const ConnectTarget& target : recents.mid(0, 3))
            items.append(targetItem(
                model, QStringLiteral("recent:"), target, shortNameOr(model, target.locationCode()),
                target.kind() == ConnectTarget::Kind::dedicatedIP ? QStringLiteral("Dedicated")
                                                                  : QStringLiteral("Shared")));
        shown = true;
    }
    if (shown)
        items.append(separator(QStringLiteral("-lists")));
    items.append(
        action(QStringLiteral("locations"), QStringLiteral("All Locations"), screen(Screen::locations)));
    items.append(action(QStringLiteral("dedicatedIPs"), QStringLiteral("Dedicated IPs"),
                        screen(Screen::dedicatedIPs)));
    return place;
}

// Takes the user as an argument because the caller has already checked that someone is signed in.
MenuEntry accountItem(const AppModel& model, const User& user) {
    MenuEntry account{MenuEntry::Kind::submenu};
    account.key = QStringLiteral("account");
    account.title = user.email;
    account.initials = user.initials();
    account.subtitle = accountSubtitle(model.devices(), model.accessActive());
    account.children = {
        action(QStringLiteral("user"), QStringLiteral("Account"), screen(Screen::user)),
        action(QStringLiteral("devices"), QStringLiteral("Devices"), screen(Screen::devices)),
        action(QStringLiteral("invite"), QStringLiteral("Invite Friends"), {Command::invite}),
        separator(QStringLiteral("-billing")),
        action(QStringLiteral("billing"), QStringLiteral("Billing"), {Command::billing}),
    };
    return account;
}

} // namespace

// Has two shapes. When an update is required, a short menu returns early, before sign-in, plan or
// place are looked at; otherwise the full menu is built from top to bottom.
QList<MenuEntry> menuEntries(const AppModel& model, AppUpdateNeed need) {
    QList<MenuEntry> entries;
    // Made up front because both shapes end with it.
    const MenuEntry quit = action(QStringLiteral("quit"), QStringLiteral("Quit CorvaneVPN"), {Command::quit},
                                  {}, QStringLiteral("q"));
    if (need == AppUpdateNeed::required) {
        MenuEntry notice{MenuEntry::Kind::plain, QStringLiteral("Update Required"),
                         QStringLiteral("This version no longer works with CorvaneVPN's servers")};
        notice.key = QStringLiteral("updateRequired");
        notice.enabled = false;
        entries.append(notice);
        entries.append(separator(QStringLiteral("-update")));
        entries.append(
            action(QStringLiteral("update"), QStringLiteral("Update CorvaneVPN"), {Command::showMain}));
        // Only ever a disconnect: a tunnel that dropped meanwhile is not started again.
        if (model.connectionState().isActive())
            entries.append(
                action(QStringLiteral("disconnect"), QStringLiteral("Disconnect"), {Command::disconnect}));
        entries.append(separator(QStringLiteral("-quit")));
        entries.append(quit);
        return entries;
    }
    // The header as two items: the status line, and the switch's action with the switch's rules.
    MenuEntry status{MenuEntry::Kind::plain, menuStatusLine(model)};
    status.key = QStringLiteral("status");
    status.enabled = false;
    entries.append(status);
    // Signed out, the item stays visible but disabled. Signed in, it remains clickable even under
    // a blocker, since the switch then leads to the connect page.
    MenuEntry toggle = action(QStringLiteral("toggle"), menuToggleTitle(model), {Command::toggle});
    toggle.enabled = model.user().has_value();
    entries.append(toggle);
    entries.append(separator(QStringLiteral("-account")));
    if (const auto& user = model.user()) {
        entries.append(accountItem(model, *user));
        if (const auto allowance = model.visibleAllowance())
            entries.append(action(QStringLiteral("allowance"), allowance->usageText(), {Command::showPlans},
                                  allowance->resetText() + QStringLiteral(" · See plans")));
        // Active access gets the places. Without it, a person not on the free plan is offered a
        // renewal or a first plan, depending on whether a subscription has lapsed; a free one gets
        // neither item. Both offers share the key "plans", so a switch between them changes the
        // words of one item instead of replacing it.
        if (model.accessActive())
            entries.append(placeItem(model));
        else if (!model.isFree())
            entries.append(
                model.lapsedSubscription()
                    ? action(QStringLiteral("plans"), QStringLiteral("Renew Plan"), {Command::showPlans},
                             QStringLiteral("Your plan has ended · renew it to connect"))
                    : action(QStringLiteral("plans"), QStringLiteral("See Plans"), {Command::showPlans},
                             QStringLiteral("No active plan · choose one to connect")));
    } else {
        entries.append(action(QStringLiteral("signIn"), QStringLiteral("Sign In"), screen(Screen::connect)));
    }
    entries.append(separator(QStringLiteral("-windows")));
    // Needs both an updater and a version it has ready. The separator goes in together with the
    // entry, so without an update two separators don't meet.
    if (const auto& updater = model.updater())
        if (const auto version = updater->readyVersion()) {
            entries.append(action(QStringLiteral("updateReady"),
                                  QStringLiteral("Version ") + *version + QStringLiteral(" Is Ready"),
                                  {Command::installUpdate}));
            entries.append(separator(QStringLiteral("-updateReady")));
        }
    entries.append(action(QStringLiteral("settings"), QStringLiteral("Settings"), {Command::settings}, {},
                          QStringLiteral(",")));
    entries.append(action(QStringLiteral("main"), QStringLiteral("Open CorvaneVPN"), {Command::showMain}));
    entries.append(separator(QStringLiteral("-quit")));
    entries.append(quit);
    return entries;
}

} // namespace corvane
