/*
 * Keeps what the account page shows in step with AppModel. update() rebuilds each shown value from
 * the model through AccountOverviewDecisions and assigns it to a bindable property, which signals
 * only when the new value differs from the old. loadMembers() and signOut() hand their work to the
 * model; loaded members and failures are read back from there by update(), while m_loading records
 * which teams have a load under way.
 */
#include "Screens/Account/AccountOverviewScreen.h"

#include "Model/AppModel.h"

namespace corvane {

namespace A = AccountOverviewDecisions;

AccountOverviewScreen::AccountOverviewScreen(AppModel& model, QObject* parent)
    : ScreenModel(parent), m_model(model) {
    // Follows the model first, then fills the properties once, so they hold real values as soon as
    // the screen exists.
    follow(&model);
    updateNow();
}

void AccountOverviewScreen::update() {
    const std::optional<User>& user = m_model.user();
    m_header = AccountHeaderShown{user ? user->initials() : QStringLiteral("?"),
                                  user ? user->name : QString(), A::headerLine(user)};

    const A::PlanInputs inputs{m_model.isFree(), m_model.accessActive(), m_model.subscription(),
                               m_model.access(), m_model.lapsedSubscription()};
    m_plan = PlanCardShown{A::planPill(inputs), A::planTitle(inputs), A::planDetail(inputs),
                           A::planAction(inputs)};

    const DeviceList& devices = m_model.devices();
    const std::optional<MfaOverview>& mfa = m_model.mfa();
    m_access = AccessShown{A::devicesInUse(devices.used, devices.limit),
                           A::dedicatedIPSummary(m_model.dedicatedIPs()), A::twoFactorPill(mfa),
                           A::twoFactorButton(mfa)};

    m_addons = addonsCardRows(m_model.accessActive(), m_model.isFree(), m_model.locations());

    QList<TeamShown> teams;
    for (const Team& team : m_model.teams()) {
        TeamShown shown{team,  A::teamSummary(team),         std::nullopt, std::nullopt,
                        false, A::teamButtonTitle(team.role)};
        // A team without an entry here keeps members unset, which differs from an entry with an
        // empty list: that one counts as loaded.
        if (const auto members = m_model.teamMembers().constFind(team.id);
            members != m_model.teamMembers().cend()) {
            QList<TeamMemberShown> rows;
            for (const TeamMember& member : *members)
                rows.append(TeamMemberShown{member.id, A::memberKey(member), A::memberValue(member)});
            shown.members = rows;
            // Read only for a team that has an entry in teamMembers(), so a failure without one
            // doesn't reach the card.
            if (m_model.teamMembersFailed().contains(team.id)) {
                shown.failure = A::membersFailure(team.role);
                shown.offersRetry = A::offersMembersRetry(team.role);
            }
        }
        teams.append(shown);
    }
    m_teams = teams;

    m_signOutDetail = A::signOutDetail(devices.limit);
}

void AccountOverviewScreen::loadMembers(const QString& teamID) {
    if (m_loading.contains(teamID))
        return;
    for (const Team& team : m_model.teams()) {
        if (team.id == teamID) {
            // Marked before the load starts, so that a repeated call is turned away and runLoad()
            // finds the mark to remove even if it finishes at once. An unknown id never gets this
            // far.
            m_loading.insert(teamID);
            start(runLoad(team));
            return;
        }
    }
}

// The model keeps a failure for the card to show; the load itself never throws.
QCoro::Task<> AccountOverviewScreen::runLoad(Team team) {
    // Copied before the team is moved into the model's call; team.id may be empty afterwards, and
    // the mark in m_loading would then stay.
    const QString id = team.id;
    QCoro::Task<> loading = m_model.loadMembers(std::move(team));
    co_await guarded(this, std::move(loading));
    m_loading.remove(id);
}

void AccountOverviewScreen::signOut() {
    // Bound to the model: signing out replaces this page, and with it this screen.
    launch(m_model.signOut(), &m_model);
}

} // namespace corvane
