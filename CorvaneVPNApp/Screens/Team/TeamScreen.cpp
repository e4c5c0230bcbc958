/*
 * Turns a team and its loaded details into the sheet's properties, and runs the changes a person
 * makes to it. Most changes are wrapped as an operation and go through one path that sets the busy
 * flag, awaits the result, reloads if asked and sorts failures into a message or a step-up
 * request. Inviting has its own path, because a lack of seats leads to an offer to buy them.
 * Removing, leaving and deleting go out as a question first and come back through the
 * confirmation. Pending step-up work and needed seats are kept in plain members between these
 * calls.
 */
#include "Screens/Team/TeamScreen.h"

#include "Billing/BillingModel.h"
#include "Billing/PurchaseErrorText.h"
#include "Model/AppModel.h"
#include "Problems/APIProblem.h"
#include "Teams/TeamModel.h"

#include <utility>

namespace corvane {

namespace T = TeamSheetText;

namespace {

// Rethrowing is how the type inside an exception_ptr can be examined. The pointer must not be
// null; both callers check for success first. Anything other than an APIProblem gives false and so
// ends up as an ordinary message.
bool isProblem(const std::exception_ptr& error, const char* type) {
    try {
        std::rethrow_exception(error);
    } catch (const APIProblem& problem) {
        return problem.type == QLatin1String(type);
    } catch (...) {
        return false;
    }
}

const QString kChangeFailed = QStringLiteral("That didn't work. Check your connection and try again.");
const QString kInviteFailed = QStringLiteral("Couldn't send the invitations. Try again.");

} // namespace

// The team model is built from m_team after the move, which relies on m_team being declared before
// m_teamModel.
TeamScreen::TeamScreen(AppModel& model, BillingModel& billing, Team team, QObject* parent)
    : ScreenModel(parent), m_model(model), m_billing(billing), m_team(std::move(team)),
      m_teamModel(new TeamModel(billing.host(), m_team, this)) {
    follow(m_teamModel);
    updateNow();
}

const std::optional<TeamDetails>& TeamScreen::details() const {
    return m_teamModel->details();
}

void TeamScreen::update() {
    const std::optional<TeamDetails>& loaded = details();
    m_title = loaded ? loaded->team.name : m_team.name;
    m_subtitle = T::subtitle(m_team, loaded);
    const bool manage = T::canManage(m_team, loaded);
    m_canManage = manage;
    QList<MemberShown> members;
    for (const TeamMemberDetails& member : m_teamModel->members())
        members.append(
            MemberShown{member, T::initials(member.member), T::memberTitle(member), T::memberDetail(member),
                        T::isManageable(member, manage),
                        member.member.invited ? QStringLiteral("Invited") : T::roleName(member.member.role)});
    m_members = members;
    // With rows the text is empty. Without rows it depends on the details: none yet reads
    // "Loading…", loaded ones read "No one yet."
    m_placeholder = !members.isEmpty() ? QString()
                    : loaded           ? QStringLiteral("No one yet.")
                                       : QStringLiteral("Loading…");
    // Without details the name is left as it was, so it stays empty until the first successful
    // load.
    if (loaded)
        m_savedName = loaded->team.name;
    // The 3 matches the property's initial value, so the first update before loading announces no
    // change of limit.
    const qint64 limit = loaded ? loaded->defaultDeviceLimit : 3;
    m_defaultLimit = limit;
    m_defaultLimitChoices = T::defaultLimitChoices(limit);
    // The needed count is a plain member; the view sees it only through this property, so whoever
    // changes the count must have an update follow.
    if (m_seatsNeeded)
        m_seats = SeatsShown{*m_seatsNeeded, T::seatsTitle(*m_seatsNeeded), T::seatsMessage(loaded),
                             T::canBuySeats(loaded)};
    else
        m_seats = std::nullopt;
}

std::optional<MemberShown> TeamScreen::listed(const QString& memberID) const {
    for (const MemberShown& member : m_members.value())
        if (member.details.member.id == memberID)
            return member;
    return std::nullopt;
}

// Uses the same check as the renaming itself, so the button and the action agree on what counts as
// a new name.
bool TeamScreen::canRename(const QString& typed) const {
    return T::renamedTo(typed, details()).has_value();
}

bool TeamScreen::canInvite(const QString& typed) const {
    return !m_busy && !T::inviteAddresses(typed).isEmpty();
}

void TeamScreen::load() {
    start(loadTeam());
}

// A failed load adds its message but a successful one leaves the message alone. The update at the
// end puts the new rows in place before a caller clears the busy flag.
QCoro::Task<> TeamScreen::loadTeam() {
    co_await guarded(this, m_teamModel->load());
    if (const std::optional<QString>& failure = m_teamModel->loadError())
        m_message = failure;
    updateNow();
}

// The messages of the previous change are cleared before the new one starts, so what shows
// afterwards belongs to this change.
void TeamScreen::perform(bool reload, Operation operation) {
    m_busy = true;
    m_message = std::nullopt;
    m_notice = std::nullopt;
    start(runPerform(reload, std::move(operation)));
}

// The change runs to its end without the screen: a closed sheet's change still completes.
QCoro::Task<> TeamScreen::runPerform(bool reload, Operation operation) {
    // The failure arrives as a value, not as an exception. No outcome at all ends the coroutine
    // before it touches the screen again; an outcome holding a null pointer means success.
    const std::optional<std::exception_ptr> outcome = co_await guarded(this, outcomeOf(operation));
    if (!outcome)
        co_return;
    const std::exception_ptr error = *outcome;
    if (!error) {
        // Awaited while still busy, so the controls wait until the sheet shows the changed team.
        if (reload)
            co_await guarded(this, loadTeam());
    } else if (isProblem(error, "step_up_required")) {
        // Copies the operation with its captured arguments, so the same change can run again after
        // this coroutine has ended. It is stored before the signal because the retry needs it, and
        // no message is shown for this case.
        m_pending = [this, reload, operation] { perform(reload, operation); };
        Q_EMIT stepUpRequested();
    } else {
        m_message = purchaseErrorText(error, kChangeFailed);
    }
    m_busy = false;
}

void TeamScreen::retry() {
    // The member is emptied before the call. The change thus runs once per granted step-up, and if
    // it asks for another, the newly stored one isn't overwritten or destroyed while running.
    if (m_pending)
        std::exchange(m_pending, {})();
}

// Text without a usable address, or a change under way, ends it here. The update withdraws the
// seat offer of the previous attempt before the new one is sent.
void TeamScreen::invite(const QString& typed, Team::Role role, qint64 deviceLimit) {
    const QStringList addresses = T::inviteAddresses(typed);
    if (addresses.isEmpty() || m_busy)
        return;
    m_busy = true;
    m_message = std::nullopt;
    m_seatsNeeded.reset();
    updateNow();
    start(runInvite(addresses, role, deviceLimit));
}

QCoro::Task<> TeamScreen::runInvite(QStringList addresses, Team::Role role, qint64 limit) {
    std::exception_ptr error;
    try {
        co_await guarded(this, m_teamModel->invite(addresses, role, limit));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) {
        // Reported before the reload: the invitations are out even if loading the team then fails,
        // in which case the notice and the load's message both show.
        m_notice = T::inviteNotice(addresses);
        Q_EMIT invitationsSent();
        co_await guarded(this, loadTeam());
    } else if (isProblem(error, "seats_needed")) {
        // Counts the seats from the number of addresses and the loaded details. The update turns
        // the count into the offer the view shows.
        m_seatsNeeded = T::seatsNeeded(addresses.size(), details());
        updateNow();
    } else {
        m_message = purchaseErrorText(error, kInviteFailed);
    }
    m_busy = false;
}

// The check yields the name to send, or nothing when the typed text is no valid change.
void TeamScreen::rename(const QString& typed) {
    const std::optional<QString> name = T::renamedTo(typed, details());
    if (!name || m_busy)
        return;
    perform(true, [this, name = *name] { return m_teamModel->rename(name); });
}

void TeamScreen::setDefaultLimit(qint64 limit) {
    perform(true, [this, limit] { return m_teamModel->setDefaultDeviceLimit(limit); });
}

void TeamScreen::setRole(const QString& memberID, Team::Role role) {
    perform(true, [this, memberID, role] { return m_teamModel->setRole(memberID, role); });
}

void TeamScreen::setDeviceLimit(const QString& memberID, qint64 limit) {
    perform(true, [this, memberID, limit] { return m_teamModel->setDeviceLimit(memberID, limit); });
}

void TeamScreen::resend(const QString& memberID) {
    const std::optional<MemberShown> member = listed(memberID);
    if (!member)
        return;
    // The address is taken from the row now, because the row may be gone or changed by the time
    // the notice is written.
    perform(true,
            [this, memberID, email = member->details.member.email] { return resendTo(memberID, email); });
}

// The notice is written inside the operation, after the old one was cleared. A failed resend
// throws past it, so it appears only when the invitation was sent again.
QCoro::Task<> TeamScreen::resendTo(QString memberID, QString email) {
    co_await guarded(this, m_teamModel->resendInvite(std::move(memberID)));
    m_notice = QStringLiteral("Invitation sent again to ") + email + QStringLiteral(".");
}

// Nothing is changed yet. The member's id travels in the question, so the confirmation needs no
// state kept here.
void TeamScreen::askToRemove(const QString& memberID) {
    const std::optional<MemberShown> member = listed(memberID);
    if (!member)
        return;
    Q_EMIT questionAsked(
        {TeamQuestion::Kind::remove, memberID, QStringLiteral("remove-alert"),
         QStringLiteral("Remove ") + T::removalName(member->details) + QStringLiteral("?"),
         QStringLiteral(
             "Their devices lose the team's VPN straight away. Their seat stays paid until renewal."),
         QStringLiteral("Remove")});
}

void TeamScreen::askToLeave() {
    if (isOwner())
        Q_EMIT questionAsked({TeamQuestion::Kind::deleteTeam, QString(), QStringLiteral("delete-alert"),
                              QStringLiteral("Delete ") + m_team.name + QStringLiteral("?"),
                              QStringLiteral("Everyone on it loses access now. This can't be undone."),
                              QStringLiteral("Delete Team")});
    else
        Q_EMIT questionAsked({TeamQuestion::Kind::leave, QString(), QStringLiteral("leave-alert"),
                              QStringLiteral("Leave ") + m_team.name + QStringLiteral("?"),
                              QStringLiteral("You lose the team's VPN access on every device."),
                              QStringLiteral("Leave Team")});
}

void TeamScreen::confirm(const TeamQuestion& question) {
    switch (question.kind) {
    case TeamQuestion::Kind::remove:
        perform(true, [this, id = question.memberID] { return m_teamModel->remove(id); });
        break;
    case TeamQuestion::Kind::leave:
    case TeamQuestion::Kind::deleteTeam:
        // No reload, since the sheet closes on success. The choice is captured by value, as the
        // question may not outlive the call.
        perform(false, [this, deleting = question.kind == TeamQuestion::Kind::deleteTeam] {
            return leaveOrDelete(deleting);
        });
        break;
    }
}

// A failure leaves at the await, so the sheet closes only after success; otherwise it stays open
// to show the message or the step-up.
QCoro::Task<> TeamScreen::leaveOrDelete(bool deleting) {
    // Made before the await: GCC 12 destroys a task made inside a co_await's conditional twice.
    QCoro::Task<> ending = deleting ? m_teamModel->deleteTeam() : m_teamModel->leave();
    co_await guarded(this, std::move(ending));
    Q_EMIT closeRequested();
}

// Checked again at the click, because the details may have changed since the offer was shown. The
// order is built from the current team prices and currency.
void TeamScreen::addSeats() {
    if (m_seatsNeeded && T::canBuySeats(details()))
        Q_EMIT checkoutRequested(
            T::seatsOrder(m_billing.teamsBilling(), m_billing.currency(), *m_seatsNeeded));
}

} // namespace corvane
