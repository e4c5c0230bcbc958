/*
 * Turns the model's addresses, the pins kept in the preferences and this page's own state (open
 * row, filter, running requests) into the summary, the offers and the list of rows. Everything
 * shown is rebuilt in update(), so a method that changes page state refreshes afterwards. Releases
 * and fallback switches run as coroutines: the press marks the address busy in m_states, the
 * coroutine waits for the model, then records the outcome there and refreshes. Presses look the
 * address up again by id, since the model may have changed after the row was drawn.
 */
#include "Screens/DedicatedIPs/DedicatedIPsScreen.h"

#include "Screens/IPClaim/IPOffers.h"
#include "Screens/ScreenClock.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"

#include "Locale/RelativeTime.h"
#include "Problems/APIProblem.h"

#include <algorithm>

namespace corvane {

DedicatedIPsScreen::DedicatedIPsScreen(AppModel& model, Clock& clock, bool placesIPs,
                                       std::optional<QString> openID, QObject* parent)
    : ScreenModel(parent), m_model(model), m_clock(new ScreenClock(clock, this)), m_placesIPs(placesIPs),
      m_rows(new Rows([](const DedicatedIPItem& item) { return item.ip.id; },
                      [](const DedicatedIPItem& item) { return item.title; }, this)) {
    m_openID = std::move(openID);
    follow(&model);
    follow(&model.preferences());
    // Texts such as "Checked 2 hours ago" grow old without any change in the model, so the clock
    // has to prompt a refresh too.
    follow(m_clock);
    updateNow();
}

DedicatedIPsScreen::~DedicatedIPsScreen() = default;

void DedicatedIPsScreen::update() {
    const QList<DedicatedIP>& ips = m_model.dedicatedIPs();
    const QSet<QString>& pinned = m_model.preferences().pinnedDedicatedIPs();
    const QDateTime now = m_clock->now();
    m_hasIPs = !ips.isEmpty();
    // Set before the empty action, which reads it back just below.
    m_claimKind = m_placesIPs ? ipClaimKind(m_model) : std::nullopt;
    // With an IP to place, the notice is the way forward.
    m_emptyAction = ips.isEmpty() && !m_claimKind.value()
                        ? std::optional(offersBuyingAnIP(m_model) ? QStringLiteral("Add a Dedicated IP")
                                                                  : QStringLiteral("See Plans"))
                        : std::nullopt;
    m_residentialOffer =
        offersResidentialIP(m_model)
            ? std::optional(residentialOfferTexts(!ips.isEmpty(), m_model.canBuyDedicatedIP()))
            : std::nullopt;

    DedicatedIPsSummary summary;
    summary.pill = summaryPill(ips);
    const auto inUse = inUseIP(m_model);
    summary.inUse = inUse ? inUse->address : QStringLiteral("None");
    // Counts addresses that are pinned, not the pins themselves: with pins a, b and x and
    // addresses a to e, the text is "2 of 5", as x is no longer listed.
    const auto pinnedCount = std::count_if(ips.cbegin(), ips.cend(),
                                           [&](const DedicatedIP& ip) { return pinned.contains(ip.id); });
    summary.pinned = QStringLiteral("%1 of %2").arg(pinnedCount).arg(ips.size());
    const auto latest = latestCheck(ips);
    summary.lastChecked =
        latest ? locale::formatRelativeTime(*latest, now) : QStringLiteral("Not checked yet");
    m_summary = summary;
    m_listTitle = QStringLiteral("Addresses · %1").arg(ips.size());
    // Made from all the addresses, like the summary and the title's count; the filter narrows only
    // the rows.
    m_chips = ownerChips(ips, m_filter);

    QList<DedicatedIPItem> items;
    for (const DedicatedIP& ip : listedIPs(ips, m_filter, pinned))
        items.append(itemFor(ip, pinned, now));
    m_rows->assign(std::move(items));
}

DedicatedIPItem DedicatedIPsScreen::itemFor(const DedicatedIP& ip, const QSet<QString>& pinned,
                                            const QDateTime& now) const {
    DedicatedIPItem item;
    item.ip = ip;
    const auto place = m_model.location(ip.locationCode);
    // A location the model doesn't know shows its bare code as title and has no country code.
    item.title = place ? place->displayName() : ip.locationCode;
    item.countryCode = place ? place->countryCode : QString();
    item.owner = ip.owner.isPersonal() ? QStringLiteral("Only yours") : ip.owner.name;
    item.statePill = rowStatePill(m_model, ip);
    // With no row open the optional is empty and equals no id, so every row comes out closed.
    item.open = m_openID.value() == ip.id;
    item.inUse = isInUse(m_model, ip);
    item.connectEnabled = rowConnectEnabled(m_model, ip);
    if (ip.isResidential()) {
        if (ip.isp)
            item.provider = QStringLiteral("Home internet address from ") + *ip.isp;
        item.upstream = upstreamLine(ip.upstreamState);
        if (ip.usage)
            item.usage =
                DedicatedIPUsage{usageFigures(*ip.usage), usageText(*ip.usage), ip.usage->topUpAvailable};
        item.trafficNote = trafficNote(ip);
    }
    item.healthPill = healthPill(ip);
    if (ip.lastCheckedAt)
        item.checked = QStringLiteral("Checked ") + locale::formatRelativeTime(*ip.lastCheckedAt, now);
    item.healthLines = healthLines(ip);
    if (!ip.owner.isPersonal())
        item.members = ip.members;
    item.manageableTeam = manageableTeam(m_model, ip);
    item.releasable = ip.owner.isPersonal();
    // value() gives a default state for an address nothing was asked of yet, without adding an
    // entry.
    item.state = m_states.value(ip.id);
    item.pinned = pinned.contains(ip.id);
    return item;
}

// Searches the model's whole list, so an address the filter hides is still found. The result is a
// copy, which stays valid when the model replaces its list; it is empty once the address has gone.
std::optional<DedicatedIP> DedicatedIPsScreen::listed(const QString& id) const {
    for (const DedicatedIP& ip : m_model.dedicatedIPs())
        if (ip.id == id)
            return ip;
    return std::nullopt;
}

void DedicatedIPsScreen::toggle(const QString& id) {
    // One id holds the open row, so opening b while a is open closes a. The rows carry their own
    // open flag, hence the refresh after it.
    m_openID = m_openID.value() == id ? std::nullopt : std::optional(id);
    updateNow();
}

void DedicatedIPsScreen::setFilter(const OwnerFilter& filter) {
    m_filter = filter;
    updateNow();
}

void DedicatedIPsScreen::connectOrDisconnect(const QString& id) {
    const std::optional<DedicatedIP> ip = listed(id);
    if (!ip)
        return;
    // Tested before the right to connect, so an address in use can be disconnected even when
    // connecting to it would be refused.
    if (isInUse(m_model, *ip)) {
        m_model.disconnect();
        return;
    }
    // Only an address that can carry traffic and that the account may use.
    if (dedicatedConnectEnabled(m_model, *ip))
        m_model.connect(ConnectTarget::dedicatedIP(ip->id, ip->locationCode));
}

void DedicatedIPsScreen::setPinned(const QString& id, bool pinned) {
    // The set is copied, changed and stored whole. No refresh is asked for here: the constructor
    // follows the preferences.
    QSet<QString> set = m_model.preferences().pinnedDedicatedIPs();
    if (pinned)
        set.insert(id);
    else
        set.remove(id);
    m_model.preferences().setPinnedDedicatedIPs(set);
}

void DedicatedIPsScreen::askToRelease(const QString& id, bool asking) {
    m_states[id].confirmingRelease = asking;
    updateNow();
}

void DedicatedIPsScreen::release(const QString& id) {
    const std::optional<DedicatedIP> ip = listed(id);
    DedicatedIPRowState& state = m_states[id];
    if (!ip || state.releasing)
        return;
    state.confirmingRelease = false;
    // Set before the request starts, so that a second press returns early above. sendRelease()
    // clears it again.
    state.releasing = true;
    state.releaseError.reset();
    updateNow();
    start(sendRelease(*ip));
}

// Takes the address by value: the coroutine may still be waiting after release() has returned and
// its local copy is gone.
QCoro::Task<> DedicatedIPsScreen::sendRelease(DedicatedIP ip) {
    std::optional<QString> error;
    bool stepUp = false;
    try {
        // The model refreshes the account once the address is released, even after the page went.
        co_await guarded(this, m_model.releaseDedicatedIP(ip));
    } catch (const ContextDestroyed&) {
        // The screen no longer exists here. Passing the exception on skips the code below, which
        // would touch its members, and keeps the last handler from treating it as a failed
        // release.
        throw;
    } catch (const APIProblem& problem) {
        // A step-up is a request to the person, not a failure, so the row shows no error for it.
        stepUp = problem.isStepUpRequired();
        if (!stepUp)
            error = releaseFailureText();
    } catch (...) {
        error = releaseFailureText();
    }
    // Looked up again after the wait: other addresses may have been added to the hash meanwhile,
    // and that can move its entries.
    DedicatedIPRowState& state = m_states[ip.id];
    state.releasing = false;
    state.releaseError = error;
    updateNow();
    // Emitted last, with the busy mark already cleared, so that a release() called in answer isn't
    // turned away. An address that left the list during the wait is not announced.
    if (stepUp)
        if (const std::optional<DedicatedIP> current = listed(ip.id))
            Q_EMIT stepUpRequired(*current);
}

void DedicatedIPsScreen::setSharedFallback(const QString& id, bool on) {
    const std::optional<DedicatedIP> ip = listed(id);
    DedicatedIPRowState& state = m_states[id];
    // A second press while one request runs does nothing.
    if (!ip || state.fallbackBusy)
        return;
    state.fallbackBusy = true;
    state.fallbackError.reset();
    // Shows the row as busy and without its old error before the request goes out.
    updateNow();
    start(sendFallback(*ip, on));
}

QCoro::Task<> DedicatedIPsScreen::sendFallback(DedicatedIP ip, bool on) {
    bool failed = false;
    try {
        co_await guarded(this, m_model.setSharedFallback(ip, on));
    } catch (const ContextDestroyed&) {
        // As in sendRelease(), nothing below may run once the screen is gone.
        throw;
    } catch (...) {
        failed = true;
    }
    DedicatedIPRowState& state = m_states[ip.id];
    state.fallbackBusy = false;
    // Every other failure ends in the same sentence, and a success leaves none.
    state.fallbackError = failed ? std::optional(fallbackFailureText()) : std::nullopt;
    updateNow();
}

void DedicatedIPsScreen::chooseEmptyAction() {
    // Decided at the press by the same test that words the button in update().
    Q_EMIT sheetRequested(offersBuyingAnIP(m_model) ? MacSheet::buyIP(false) : MacSheet::plans());
}

// The account may have changed since the offer showed.
void DedicatedIPsScreen::chooseResidentialOffer() {
    Q_EMIT sheetRequested(m_model.canBuyDedicatedIP() ? MacSheet::buyIP(true) : MacSheet::plans());
}

void DedicatedIPsScreen::topUp(const QString& id) {
    if (const std::optional<DedicatedIP> ip = listed(id))
        Q_EMIT sheetRequested(MacSheet::checkout(topUpOrder(m_model, *ip)));
}

void DedicatedIPsScreen::chooseAccess(const QString& id) {
    // The person's role is checked again at the press; without a team they manage, no sheet opens.
    if (const std::optional<DedicatedIP> ip = listed(id))
        if (const std::optional<Team> team = manageableTeam(m_model, *ip))
            Q_EMIT sheetRequested(MacSheet::ipAccess(*ip, *team));
}

} // namespace corvane
