#pragma once

#include "Screens/Main/MainPage.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// What one sidebar row shows. `page` is the page its click selects; none for the settings row.
struct SidebarRowSpec {
    QString id;
    QString title;
    QString icon;
    bool selected = false;
    qint64 badge = 0;
    std::optional<MainPage> page;
    bool operator==(const SidebarRowSpec&) const = default;
};

// One row per screen, in the sidebar's order; the notifications row carries the unread count.
QList<SidebarRowSpec> sidebarScreenRows(const MainPage& shown, qint64 unread);
SidebarRowSpec sidebarInviteRow(const MainPage& shown);
SidebarRowSpec sidebarSettingsRow();

// The badge of a count: nothing below 1, the number below 100, else "99+".
std::optional<QString> badgeText(qint64 count);
// What accessibility reads for a badge: always the real count.
QString badgeAccessibleLabel(qint64 count);

// The small card about this computer and the plan.
struct AccountCardSpec {
    QString deviceName;
    // While access is active: the device count line.
    std::optional<QString> devicesLine;
    // Otherwise: the plan line and its button, which opens the plans sheet.
    std::optional<QString> planText;
    std::optional<QString> planButton;
    bool operator==(const AccountCardSpec&) const = default;
};
struct AccountCardInputs {
    std::optional<QString> thisDeviceName; // the account's record of this computer
    QString platformName;                  // the computer's own name
    bool accessActive = true;
    qint64 used = 0;
    qint64 limit = 0;
    bool lapsed = false;
};
AccountCardSpec accountCard(const AccountCardInputs& inputs);

inline constexpr int kSidebarWidth = 220;

} // namespace corvane
