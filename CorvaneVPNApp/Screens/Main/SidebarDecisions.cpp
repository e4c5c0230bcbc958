/*
 * Decides the contents of the sidebar: its rows, their badges and the account card. These are
 * plain functions from inputs to values, so the same inputs give the same rows, and a row is
 * marked selected by comparing its page with the one shown.
 */
#include "Screens/Main/SidebarDecisions.h"

#include "Coding/RawValue.h"
#include "Models/LocationListPresentation.h"

namespace corvane {

namespace {

struct ScreenRow {
    Screen screen;
    const char* title;
    const char* icon;
};

// Supplies only the titles and icons. The order of the rows comes from allCases<Screen>(), so
// moving an entry here changes nothing, and a screen without an entry gets no row.
constexpr ScreenRow kScreenRows[] = {
    {Screen::connect, "Connect", "power"},
    {Screen::locations, "Locations", "globe"},
    {Screen::dedicatedIPs, "Dedicated IPs", "mappin.and.ellipse"},
    {Screen::devices, "Devices", "laptopcomputer.and.iphone"},
    {Screen::notifications, "Notifications", "bell"},
    {Screen::user, "Account", "person.crop.circle"},
};

} // namespace

QList<SidebarRowSpec> sidebarScreenRows(const MainPage& shown, qint64 unread) {
    QList<SidebarRowSpec> rows;
    for (const Screen screen : allCases<Screen>()) {
        for (const ScreenRow& row : kScreenRows) {
            if (row.screen != screen)
                continue;
            const MainPage page = MainPage::screen(screen);
            rows.append({QStringLiteral("sidebar.") + rawValue(screen), QString::fromUtf8(row.title),
                         QString::fromUtf8(row.icon), shown == page,
                         screen == Screen::notifications ? unread : 0, page});
        }
    }
    return rows;
}

SidebarRowSpec sidebarInviteRow(const MainPage& shown) {
    return {QStringLiteral("sidebar.invite"),
            QStringLiteral("Invite friends"),
            QStringLiteral("gift"),
            shown.isInvite(),
            0,
            MainPage::invite()};
}

// Has no page and is never selected, as it isn't one of the pages the main window shows.
SidebarRowSpec sidebarSettingsRow() {
    return {QStringLiteral("sidebar.settings"),
            QStringLiteral("Settings"),
            QStringLiteral("gearshape"),
            false,
            0,
            std::nullopt};
}

std::optional<QString> badgeText(qint64 count) {
    if (count < 1)
        return std::nullopt;
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

QString badgeAccessibleLabel(qint64 count) {
    return QStringLiteral("%1 unread").arg(count);
}

// Fills either the devices line or the plan text with its button, never both; the other side stays
// unset.
AccountCardSpec accountCard(const AccountCardInputs& inputs) {
    AccountCardSpec card;
    // Tests whether a name is present, not whether it has text: an empty recorded name still wins
    // over the platform's.
    card.deviceName = inputs.thisDeviceName ? *inputs.thisDeviceName : inputs.platformName;
    if (inputs.accessActive) {
        // A plan without a device limit has no "of N": the same summary as the status-bar menu.
        card.devicesLine = inputs.limit >= 1
                               ? QStringLiteral("%1 of %2 devices").arg(inputs.used).arg(inputs.limit)
                               : AccountSummary::text(inputs.used, inputs.limit, true);
        return card;
    }
    // The text ends in a separator so that the button's label can follow it, as in "Plan ended ·
    // Renew".
    card.planText = inputs.lapsed ? QStringLiteral("Plan ended · ") : QStringLiteral("No active plan · ");
    card.planButton = inputs.lapsed ? QStringLiteral("Renew") : QStringLiteral("See Plans");
    return card;
}

} // namespace corvane
