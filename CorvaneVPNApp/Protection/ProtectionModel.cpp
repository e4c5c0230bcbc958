/*
 * Answers what protection looks like now by combining a fresh Context with values the model owns:
 * choices still pending, a requested pause, a remembered ad-filter refusal and the plan list.
 * Setters of observed fields go through one helper that signals real changes; getters ask the
 * context hook when called, so a change in the context alone sends no signal from here. A pending
 * choice wins over the stored device record, and the tunnel's report tells what is in force.
 * reset() drops the account's state and voids a pause still waiting for its answer.
 */
#include "Protection/ProtectionModel.h"

#include "Preferences/Preferences.h"

#include "Facade/CorvaneVPNAPI.h"

#include <QPointer>

#include <utility>

namespace corvane {

namespace {

// Writes an observed field and tells its observers only when the value changed.
template <typename T, typename Signal>
void assign(ProtectionModel* model, T& field, T value, Signal changed) {
    if (field == value)
        return;
    // The field is written before the signal, so a slot that reads the getter sees the new value.
    field = std::move(value);
    Q_EMIT(model->*changed)();
}

// What the device record holds. A missing device and a device without protection settings both
// give none.
std::optional<DeviceProtection> storedProtection(const ProtectionModel::Context& context) {
    return context.device ? context.device->protection : std::nullopt;
}

// What the running tunnel reports. A status left in the context while disconnected is ignored,
// since nothing is applied then.
std::optional<AppliedProtection> tunnelProtection(const ProtectionModel::Context& context) {
    if (!context.connected || !context.status)
        return std::nullopt;
    return context.status->protection;
}

// An unknown setting counts as off.
bool deviceFilter(const ProtectionModel::Context& context) {
    const auto stored = storedProtection(context);
    return stored && stored->adFilter;
}

} // namespace

ProtectionModel::ProtectionModel(CorvaneVPNAPI* api, TunnelDriver* tunnel, Preferences* preferences,
                                 const QString& logSubsystem, QObject* parent)
    : ProtectionModel(static_cast<DevicesAPI*>(api), tunnel, preferences, logSubsystem, systemClock(),
                      parent) {}

// Each hook starts with a callable default, so the other methods can call it without checking
// whether it was set.
ProtectionModel::ProtectionModel(DevicesAPI* api, TunnelDriver* tunnel, Preferences* preferences,
                                 const QString& logSubsystem, Clock& clock, QObject* parent)
    : QObject(parent), m_api(api), m_tunnel(tunnel), m_preferences(preferences),
      m_log(logSubsystem, QStringLiteral("protection")), m_clock(&clock), m_context([] { return Context{}; }),
      m_onDeviceUpdated([](const Device&) {}), m_onTunnelOptionsChanged([] {}),
      m_makeBlockPage([] { return BlockPage(std::nullopt, blockPageTimeoutSeconds); }) {}

void ProtectionModel::setContext(std::function<Context()> hook) {
    // An empty hook goes back to the default, because calling an empty std::function throws.
    m_context = hook ? std::move(hook) : [] { return Context{}; };
}

void ProtectionModel::setOnDeviceUpdated(std::function<void(const Device&)> hook) {
    m_onDeviceUpdated = hook ? std::move(hook) : [](const Device&) {};
}

void ProtectionModel::setOnTunnelOptionsChanged(std::function<void()> hook) {
    m_onTunnelOptionsChanged = hook ? std::move(hook) : [] {};
}

void ProtectionModel::setMakeBlockPage(MakeBlockPage make) {
    // Unlike the other hooks, an empty factory is ignored and the current one stays.
    if (make)
        m_makeBlockPage = std::move(make);
}

void ProtectionModel::setPlans(QList<Plan> plans) {
    assign(this, m_plans, std::move(plans), &ProtectionModel::plansChanged);
}
void ProtectionModel::setAdFilterRefused(bool refused) {
    assign(this, m_adFilterRefused, refused, &ProtectionModel::adFilterRefusedChanged);
}
void ProtectionModel::setPendingAdFilter(std::optional<bool> value) {
    assign(this, m_pendingAdFilter, value, &ProtectionModel::pendingAdFilterChanged);
}
void ProtectionModel::setPendingLevel(std::optional<PhishingProtection> value) {
    assign(this, m_pendingLevel, value, &ProtectionModel::pendingLevelChanged);
}
void ProtectionModel::setRequestedPause(std::optional<QDateTime> value) {
    assign(this, m_requestedPause, std::move(value), &ProtectionModel::requestedPauseChanged);
}
void ProtectionModel::setSaving(bool saving) {
    assign(this, m_saving, saving, &ProtectionModel::savingChanged);
}
void ProtectionModel::setMessage(std::optional<QString> message) {
    assign(this, m_message, std::move(message), &ProtectionModel::messageChanged);
}
void ProtectionModel::setRecentBlocks(QList<RecentBlock> blocks) {
    assign(this, m_recentBlocks, std::move(blocks), &ProtectionModel::recentBlocksChanged);
}
void ProtectionModel::setLoadingRecentBlocks(bool loading) {
    assign(this, m_loadingRecentBlocks, loading, &ProtectionModel::loadingRecentBlocksChanged);
}
void ProtectionModel::setRecentBlocksError(std::optional<QString> error) {
    assign(this, m_recentBlocksError, std::move(error), &ProtectionModel::recentBlocksErrorChanged);
}
void ProtectionModel::setPendingLink(std::optional<ProtectionLink> link) {
    assign(this, m_pendingLink, std::move(link), &ProtectionModel::pendingLinkChanged);
}

bool ProtectionModel::hasDeviceProtection() const {
    return storedProtection(context()).has_value();
}

bool ProtectionModel::adFilter() const {
    // The pending choice comes first so that the switch shows it before the device record catches
    // up.
    if (m_pendingAdFilter)
        return *m_pendingAdFilter;
    return deviceFilter(context());
}

PhishingProtection ProtectionModel::level() const {
    if (m_pendingLevel)
        return *m_pendingLevel;
    const auto stored = storedProtection(context());
    // With no pending choice and no stored settings, the level reads as standard, so callers who
    // must tell "unknown" apart need hasDeviceProtection().
    return stored ? stored->phishingProtection : PhishingProtection::standard;
}

// The level in force in the tunnel, which can differ from level(), the chosen one; none while
// disconnected or when the status carries no protection.
std::optional<PhishingProtection> ProtectionModel::appliedLevel() const {
    const auto applied = tunnelProtection(context());
    return applied ? std::optional(applied->phishingProtection) : std::nullopt;
}

bool ProtectionModel::downgraded() const {
    const auto applied = tunnelProtection(context());
    return applied && applied->downgraded;
}

std::optional<ProtectionEnforcement> ProtectionModel::enforcement() const {
    const Context now = context();
    // The tunnel's answer wins, but a tunnel report that names no enforcer falls through to the
    // stored record.
    if (const auto applied = tunnelProtection(now); applied && applied->enforcedBy)
        return applied->enforcedBy;
    const auto stored = storedProtection(now);
    return stored ? stored->enforcedBy : std::nullopt;
}

// Expiry is judged against the clock on each read: a pause ending exactly now is already over. A
// running pause in the tunnel's status wins, even over a later requested one.
std::optional<QDateTime> ProtectionModel::pausedUntil() const {
    const Context now = context();
    if (!now.connected)
        return std::nullopt;
    const QDateTime time = m_clock->now();
    if (now.status && now.status->pausedUntil && *now.status->pausedUntil > time)
        return now.status->pausedUntil;
    // The pause the tunnel has accepted fills the gap until a status reports it.
    if (m_requestedPause && *m_requestedPause > time)
        return m_requestedPause;
    return std::nullopt;
}

// None means that nothing stands in the way, or that a pause is already running. The order of the
// checks decides which text is shown; pause() uses the same answer as its gate.
std::optional<QString> ProtectionModel::pauseBlockedReason() const {
    if (isPaused())
        return std::nullopt;
    const Context now = context();
    if (!now.connected)
        return QStringLiteral("Pausing works while CorvaneVPN is connected. Connect, then try again.");
    // The level in force counts before the chosen one: if the tunnel applies off while standard is
    // stored, there is nothing to pause.
    if (appliedLevel().value_or(level()) == PhishingProtection::off)
        return QStringLiteral("Phishing protection is already off on this device.");
    if (now.status && now.status->canPause)
        return std::nullopt;
    if (const auto enforced = enforcement())
        return enforced->teamName + QStringLiteral(" doesn't allow pausing phishing protection.");
    return QStringLiteral("Phishing protection can't be paused right now.");
}

bool ProtectionModel::refusalStands(const Context& context) const {
    if (!m_adFilterRefused)
        return false;
    const std::optional<Access>& access = context.access;
    // An explicit permission grants the filter; an active team access also does when it says
    // nothing about the filter, but not when it says false.
    const bool accessGrants =
        access &&
        (access->adFilterAllowed == true ||
         (access->active && access->source == Access::Source::team && access->adFilterAllowed != false));
    // The record held at the refusal can't end it, even if it claims to allow the filter, because
    // the service refused in spite of it. A changed record that grants the filter does.
    if (accessGrants && access != m_refusedAccess)
        return false;
    const std::optional<QString> planCode =
        context.subscription ? std::optional(context.subscription->planCode) : std::nullopt;
    // The same reasoning holds for the plan: an unknown plan, or the one refused before, leaves
    // the refusal in place.
    if (!planCode || planCode == m_refusedPlanCode)
        return true;
    for (const Plan& plan : m_plans)
        if (plan.code == *planCode)
            return plan.includesAdFilter != true;
    return true;
}

// A free account sees nothing of the filter unless it is stored as on; then it shows as locked, so
// that the setting doesn't vanish from view.
ProtectionModel::AdBlocker ProtectionModel::lockedOrHidden(const Context& context) {
    return context.isFree && !deviceFilter(context) ? AdBlocker::hidden : AdBlocker::locked;
}

// Used where access is unknown, inactive or free: a filter stored as on shows as locked, otherwise
// it is hidden.
ProtectionModel::AdBlocker ProtectionModel::byDeviceFilter(const Context& context) {
    return deviceFilter(context) ? AdBlocker::locked : AdBlocker::hidden;
}

// The checks run from the strongest evidence to the weakest, and the first that decides wins: the
// running tunnel, a standing refusal, the access record, then the plan. Moving one changes the
// result for accounts where two of them disagree.
ProtectionModel::AdBlocker ProtectionModel::adBlocker() const {
    const Context now = context();
    // A filter the tunnel is applying right now overrules even a remembered refusal.
    if (const auto applied = tunnelProtection(now); applied && applied->adFilter)
        return AdBlocker::available;
    if (refusalStands(now))
        return lockedOrHidden(now);
    if (!now.access)
        return byDeviceFilter(now);
    if (now.access->adFilterAllowed)
        return *now.access->adFilterAllowed ? AdBlocker::available : lockedOrHidden(now);
    if (!now.access->active)
        return byDeviceFilter(now);
    if (now.access->source == Access::Source::team)
        return AdBlocker::available;
    if (now.isFree)
        return byDeviceFilter(now);
    if (!now.subscription)
        return AdBlocker::available;
    // Only an explicit false locks the filter; a plan that is silent or not in the list counts as
    // available.
    for (const Plan& plan : m_plans)
        if (plan.code == now.subscription->planCode)
            return plan.includesAdFilter == false ? AdBlocker::locked : AdBlocker::available;
    return AdBlocker::available;
}

QCoro::Task<void> ProtectionModel::refreshRecentBlocksIfShown() {
    if (!m_preferences->showRecentBlocks() || !context().connected)
        co_return;
    co_await loadRecentBlocks();
}

void ProtectionModel::reset() {
    setPlans({});
    setAdFilterRefused(false);
    // These two have no observers, so they are cleared directly. With the flag already false,
    // refusalStands() returns before reading them.
    m_refusedAccess.reset();
    m_refusedPlanCode.reset();
    setPendingAdFilter(std::nullopt);
    setPendingLevel(std::nullopt);
    // A pause() still waiting compares this count after its answer; without the step it would set
    // a requested pause again after the reset.
    ++m_pauseEpoch;
    setRequestedPause(std::nullopt);
    setMessage(std::nullopt);
    setRecentBlocks({});
    setRecentBlocksError(std::nullopt);
    setPendingLink(std::nullopt);
}

} // namespace corvane
