#pragma once

#include "Billing/MacSheet.h"
#include "Models/Account/Access.h"
#include "Models/Account/Subscription.h"
#include "Models/Account/User.h"
#include "Models/DedicatedIP.h"
#include "Models/Location.h"
#include "Models/SignIn/SecondFactor.h"
#include "Models/Teams/Team.h"
#include "Screens/StatusTone.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// Decisions of the account page and its overview, apart from the widgets that draw them.
namespace AccountOverviewDecisions {

// What the plan card reads of the model.
struct PlanInputs {
    bool isFree = false;
    bool accessActive = true;
    std::optional<Subscription> subscription;
    std::optional<Access> access;
    std::optional<Subscription> lapsed;
    bool operator==(const PlanInputs&) const = default;
};

struct Pill {
    QString text;
    StatusTone tone = StatusTone::neutral;
    bool operator==(const Pill&) const = default;
};

// How the plan card's button is drawn: as the page's call to action, or outlined.
enum class ButtonLook { cta, outline };

// A button of the plan card, or the App Store sentence in its place.
struct PlanAction {
    std::optional<QString> title;
    ButtonLook variant = ButtonLook::cta;
    std::optional<MacSheet> opens;
    std::optional<QString> note;
    bool operator==(const PlanAction&) const = default;
};

// "Mar 2024"; empty without a user.
QString memberSince(const std::optional<User>& user);
// "mira@example.com · member since Mar 2024"
QString headerLine(const std::optional<User>& user);

Pill planPill(const PlanInputs& inputs);
QString planTitle(const PlanInputs& inputs);
std::optional<QString> planDetail(const PlanInputs& inputs);
std::optional<PlanAction> planAction(const PlanInputs& inputs);

QString devicesInUse(qint64 used, qint64 limit);
// "2 personal · 1 from Zeta", or "None".
QString dedicatedIPSummary(const QList<DedicatedIP>& ips);

// The two-factor row: its pill and the one button, if any.
enum class TwoFactorButton { manage, setUp };
Pill twoFactorPill(const std::optional<MfaOverview>& mfa);
std::optional<TwoFactorButton> twoFactorButton(const std::optional<MfaOverview>& mfa);

// "You're the admin · 1 member"
QString teamSummary(const Team& team);
// The failure line of a member list, and whether it offers "Retry".
QString membersFailure(Team::Role role);
bool offersMembersRetry(Team::Role role);
QString memberValue(const TeamMember& member);
// The row's key: the member's name, or their e-mail address while they have none (an invitation).
QString memberKey(const TeamMember& member);
QString teamButtonTitle(Team::Role role);
QString roleWord(Team::Role role);

QString signOutDetail(qint64 limit);

} // namespace AccountOverviewDecisions

// Which rows the add-ons card shows: none at all unless the access is active and paid; the
// residential row when any location offers a residential IP (available or not).
struct AddonsCardRows {
    bool visible = false;
    bool residential = false;
    friend bool operator==(const AddonsCardRows&, const AddonsCardRows&) = default;
};
AddonsCardRows addonsCardRows(bool accessActive, bool isFree, const QList<Location>& locations);

} // namespace corvane
