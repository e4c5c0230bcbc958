/*
 * Turns account data into the texts, pill tones and buttons of the account page, with functions
 * that keep no state of their own. The four plan functions read the same PlanInputs but test its
 * fields each in their own order, so a change of precedence in one has to be checked against the
 * other three. The team and member functions share roleWord(), and addonsCardRows() decides
 * separately which add-on rows appear.
 */
#include "Screens/Account/AccountOverviewDecisions.h"

#include "Locale/DateFormat.h"
#include "Locale/TextCase.h"

#include <QMap>

#include <algorithm>

namespace corvane::AccountOverviewDecisions {

namespace {

const QString kDot = QStringLiteral(" · ");

// Asks about the person's own subscription, not accessActive: access through a team can be active
// without one.
bool activeSubscription(const PlanInputs& inputs) {
    return inputs.subscription && inputs.subscription->isActive();
}

QString abbreviatedDate(const QDateTime& date) {
    return locale::formatDate(date, u"yMMMd");
}

} // namespace

QString memberSince(const std::optional<User>& user) {
    return user ? locale::formatDate(user->createdAt, u"yMMM") : QString();
}

QString headerLine(const std::optional<User>& user) {
    return (user ? user->email : QString()) + QStringLiteral(" · member since ") + memberSince(user);
}

Pill planPill(const PlanInputs& inputs) {
    using Tone = StatusTone;
    if (inputs.isFree)
        return {QStringLiteral("Free"), Tone::neutral};
    // Tested before plain active access, which would otherwise match first and hide the ending.
    // The tone stays green because access is still active.
    if (inputs.accessActive && inputs.subscription && inputs.subscription->endsAtPeriodEnd)
        return {QStringLiteral("Ending"), Tone::green};
    if (inputs.accessActive)
        return {QStringLiteral("Active"), Tone::green};
    // Reached only without active access, so a lapsed plan beside a running one shows Active, not
    // Ended.
    if (inputs.lapsed)
        return {QStringLiteral("Ended"), Tone::coral};
    return {QStringLiteral("No plan"), Tone::amber};
}

QString planTitle(const PlanInputs& inputs) {
    if (inputs.isFree)
        return QStringLiteral("Free");
    if (activeSubscription(inputs))
        return locale::capitalizedWords(inputs.subscription->planCode);
    if (inputs.access && inputs.accessActive) {
        const Access& access = *inputs.access;
        const bool team = access.source == Access::Source::team;
        // Without a plan name, access through a team named Zeta reads "Teams · through Zeta", and
        // access from another source reads "Active".
        QString title = access.planName.value_or(team ? QStringLiteral("Teams") : QStringLiteral("Active"));
        if (team && access.teamName)
            title += QStringLiteral(" · through ") + *access.teamName;
        return title;
    }
    if (inputs.lapsed)
        return locale::capitalizedWords(inputs.lapsed->planCode);
    return QStringLiteral("No plan yet");
}

std::optional<QString> planDetail(const PlanInputs& inputs) {
    if (inputs.isFree) {
        if (inputs.access && inputs.access->dataAllowance)
            return inputs.access->dataAllowance->usageText() + QStringLiteral(". ") +
                   inputs.access->dataAllowance->resetText();
        return std::nullopt;
    }
    // accessActive is checked here because this test comes before the active cases; planPill()
    // gets the same result from its order alone.
    if (inputs.lapsed && !inputs.accessActive)
        return QStringLiteral("Ended ") + abbreviatedDate(inputs.lapsed->currentPeriodEnd) +
               QStringLiteral(". Renew it to connect again.");
    if (activeSubscription(inputs)) {
        const Subscription& s = *inputs.subscription;
        return (s.endsAtPeriodEnd ? QStringLiteral("Ends ") : QStringLiteral("Renews ")) +
               abbreviatedDate(s.currentPeriodEnd) +
               (s.isAppStore ? QStringLiteral(" · Billed through the App Store") : QString());
    }
    // Active access without an active subscription of one's own, such as a team's, has no renewal
    // date to show, so the card has no detail line.
    if (inputs.accessActive)
        return std::nullopt;
    return QStringLiteral("Choose a plan to connect your devices.");
}

std::optional<PlanAction> planAction(const PlanInputs& inputs) {
    using Variant = ButtonLook;
    if (inputs.isFree)
        return PlanAction{QStringLiteral("See Plans"), Variant::cta, MacSheet::plans(), std::nullopt};
    if (inputs.accessActive) {
        // Without a subscription of their own the person has no billing to manage, so there is no
        // button.
        if (!inputs.subscription)
            return std::nullopt;
        // Only the note is set: with neither a title nor a sheet, the card shows the sentence in
        // place of a button.
        if (inputs.subscription->isAppStore)
            return PlanAction{std::nullopt, Variant::cta, std::nullopt,
                              QStringLiteral("Manage it in the App Store on your iPhone or iPad.")};
        return PlanAction{QStringLiteral("Manage Billing"), Variant::outline, MacSheet::billing(),
                          std::nullopt};
    }
    if (inputs.lapsed)
        return PlanAction{QStringLiteral("Renew Plan"), Variant::cta, MacSheet::plans(), std::nullopt};
    return PlanAction{QStringLiteral("Choose a Plan"), Variant::cta, MacSheet::plans(), std::nullopt};
}

QString devicesInUse(qint64 used, qint64 limit) {
    return QStringLiteral("%1 of %2 in use").arg(used).arg(limit);
}

QString dedicatedIPSummary(const QList<DedicatedIP>& ips) {
    qint64 personal = 0;
    // Ordered by the team's name, compared by its characters (case-sensitive).
    QMap<QString, qint64> teams;
    // Teams are told apart by name only, so addresses from two teams with the same name are added
    // into one count. A name seen for the first time starts at zero.
    for (const DedicatedIP& ip : ips) {
        if (ip.owner.isPersonal())
            ++personal;
        else
            ++teams[ip.owner.name];
    }
    QStringList parts;
    if (personal > 0)
        parts.append(QStringLiteral("%1 personal").arg(personal));
    // The count is filled in before the name, so a team name that itself contains a marker such as
    // %1 is inserted last and stays as written.
    for (auto it = teams.cbegin(); it != teams.cend(); ++it)
        parts.append(QStringLiteral("%1 from %2").arg(it.value()).arg(it.key()));
    return parts.isEmpty() ? QStringLiteral("None") : parts.join(kDot);
}

// An overview that isn't there reads Off, just like a disabled one; twoFactorButton() tells the
// two apart by offering no button for the first.
Pill twoFactorPill(const std::optional<MfaOverview>& mfa) {
    return mfa && mfa->enabled ? Pill{QStringLiteral("On"), StatusTone::green}
                               : Pill{QStringLiteral("Off"), StatusTone::amber};
}

std::optional<TwoFactorButton> twoFactorButton(const std::optional<MfaOverview>& mfa) {
    if (!mfa)
        return std::nullopt;
    return mfa->enabled ? TwoFactorButton::manage : TwoFactorButton::setUp;
}

QString roleWord(Team::Role role) {
    switch (role) {
    case Team::Role::owner:
        return QStringLiteral("owner");
    case Team::Role::admin:
        return QStringLiteral("admin");
    case Team::Role::member:
        return QStringLiteral("member");
    }
    return {};
}

QString teamSummary(const Team& team) {
    // Only a count of exactly 1 is singular: 1 gives "1 member", 0 gives "0 members" and 3 gives
    // "3 members".
    return QStringLiteral("You're the ") + roleWord(team.role) + kDot +
           QStringLiteral("%1 member").arg(team.memberCount) +
           (team.memberCount == 1 ? QString() : QStringLiteral("s"));
}

QString membersFailure(Team::Role role) {
    return role == Team::Role::member ? QStringLiteral("Only owners and admins can see the member list here.")
                                      : QStringLiteral("Couldn't load the members.");
}

// Goes with membersFailure(): a plain member is told the list is for owners and admins, which
// trying again wouldn't change.
bool offersMembersRetry(Team::Role role) {
    return role != Team::Role::member;
}

QString memberKey(const TeamMember& member) {
    // Trimming serves the test alone: a name of nothing but spaces gives way to the e-mail
    // address, while any other name is returned with its spaces.
    return member.name.trimmed().isEmpty() ? member.email : member.name;
}

QString memberValue(const TeamMember& member) {
    // An open invitation hides the role it was sent for.
    if (member.invited)
        return QStringLiteral("Invited");
    QString word = roleWord(member.role);
    // Needs a word with at least one character, so a role added to the enum must get its word in
    // roleWord() first. "owner" becomes "Owner".
    word[0] = word[0].toUpper();
    return word;
}

QString teamButtonTitle(Team::Role role) {
    return role == Team::Role::member ? QStringLiteral("Team Details →")
                                      : QStringLiteral("Manage the Team →");
}

QString signOutDetail(qint64 limit) {
    return QStringLiteral("Signing out stops the VPN and frees one of your %1 device slots.").arg(limit);
}

} // namespace corvane::AccountOverviewDecisions

namespace corvane {

AddonsCardRows addonsCardRows(bool accessActive, bool isFree, const QList<Location>& locations) {
    if (!accessActive || isFree)
        return {};
    // An empty list of locations still shows the card, only without the residential row.
    const bool residential = std::any_of(locations.begin(), locations.end(), [](const Location& location) {
        return location.residential.has_value();
    });
    return {true, residential};
}

} // namespace corvane
