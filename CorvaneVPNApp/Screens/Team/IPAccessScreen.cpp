/*
 * Loads a team's members, joins them with the address's allowed ids into rows with ticks, and
 * saves the ticked ids. The ticks live in a plain set outside the properties, so each change to
 * them is followed by an update that rebuilds the rows. A load must have finished before rows
 * appear; the save state is worked out from the load, its failure and a running save together.
 */
#include "Screens/Team/IPAccessScreen.h"

#include "Screens/Team/TeamSheetDecisions.h"

#include "Billing/PurchaseErrorText.h"
#include "Model/AppModel.h"
#include "Teams/TeamModel.h"

namespace corvane {

namespace T = TeamSheetText;

// The team model is built from m_team, not from the moved-out parameter. This relies on m_team
// being declared before m_teamModel in the class.
IPAccessScreen::IPAccessScreen(AppModel& model, DedicatedIP ip, Team team, QObject* parent)
    : ScreenModel(parent), m_model(model), m_ip(std::move(ip)), m_team(std::move(team)),
      m_teamModel(new TeamModel(model.billingHost(), m_team, this)) {
    follow(m_teamModel);
    updateNow();
}

QString IPAccessScreen::title() const {
    return QStringLiteral("Who can use ") + m_ip.addressText();
}

QString IPAccessScreen::subtitle() const {
    return QStringLiteral("Members of ") + m_team.name +
           QStringLiteral(" you tick can connect through this address.");
}

void IPAccessScreen::update() {
    QList<AccessMemberShown> members;
    // Until the ticks are taken from the address, no row could show them.
    if (m_seeded)
        for (const TeamMemberDetails& details : m_teamModel->members()) {
            if (details.member.invited)
                continue;
            const QString& id = details.member.id;
            members.append(
                AccessMemberShown{id, T::memberTitle(details), details.member.email, m_chosen.contains(id)});
        }
    m_members = members;
    m_canSave = T::canSaveAccess(m_seeded, m_loadFailed, m_busy);
    m_saveLabel = T::accessSaveLabel(m_busy);
}

void IPAccessScreen::load() {
    start(loadMembers());
}

// The ticks are taken from the address even when the load failed; m_loadFailed then tells the save
// state about it.
QCoro::Task<> IPAccessScreen::loadMembers() {
    co_await guarded(this, m_teamModel->loadMembers());
    m_loadFailed = m_teamModel->loadError().has_value();
    // A repeated load drops ticks not yet saved and starts again from the address the screen was
    // opened with.
    m_chosen.clear();
    for (const DedicatedIP::Member& member : m_ip.members)
        m_chosen.insert(member.id);
    m_seeded = true;
    updateNow();
}

void IPAccessScreen::setChosen(const QString& memberID, bool chosen) {
    if (chosen)
        m_chosen.insert(memberID);
    else
        m_chosen.remove(memberID);
    updateNow();
}

// The update before the start takes the busy flag into m_canSave, so a second click has nothing to
// act on. The ids are copied here: a tick changed during the save is not part of it.
void IPAccessScreen::save() {
    if (!m_canSave)
        return;
    m_busy = true;
    m_error = std::nullopt;
    updateNow();
    start(runSave(QList<QString>(m_chosen.begin(), m_chosen.end())));
}

QCoro::Task<> IPAccessScreen::runSave(QList<QString> ids) {
    std::exception_ptr error;
    try {
        // The model's save outlives the sheet and refreshes the account.
        co_await guarded(this, m_model.updateDedicatedIPAccess(m_ip.id, std::move(ids)));
    } catch (const ContextDestroyed&) {
        // Passed on instead of being kept as a failure, because the code below uses the screen's
        // members.
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    m_busy = false;
    if (error)
        m_error = purchaseErrorText(error, QStringLiteral("Couldn't save who can use it. Try again."));
    // The button state is refreshed before the sheet may close. After a failure the sheet stays
    // open with its ticks, so the person can try again.
    updateNow();
    if (!error)
        Q_EMIT closeRequested();
}

} // namespace corvane
