// The push-settings half of the notification model: the account's four topic switches and its
// push installations, changed on screen first and rolled back when the service refuses.

#include "NotificationsModel.h"
#include "Settled.h"

#include "Model/SessionTicket.h"

#include "Facade/Interfaces/InboxAPI.h"

#include <QPair>

#include <algorithm>
#include <array>

namespace corvane {

namespace {

const QString kSettingsLoadFailed = QStringLiteral("Couldn't load your notification settings.");
const QString kSaveFailed = QStringLiteral("Couldn't save that. Try again.");
const QString kRemoveFailed = QStringLiteral("Couldn't remove that device. Try again.");

// The order must match the parameters of setPreferences, which pairs values[i] with kTopics[i]:
// index 2 is renewal in both. Reordering one alone would save a switch under another topic.
constexpr std::array<PushTopic, 4> kTopics = {PushTopic::security, PushTopic::account, PushTopic::renewal,
                                              PushTopic::announcements};

} // namespace

// Returns a reference into the given preferences, so the same call reads a switch or assigns it.
// The reference is valid only as long as that object. Announcements is returned after the switch
// so that every path returns something.
bool& NotificationsModel::field(PushPreferences& preferences, PushTopic topic) {
    switch (topic) {
    case PushTopic::security:
        return preferences.security;
    case PushTopic::account:
        return preferences.account;
    case PushTopic::renewal:
        return preferences.renewal;
    case PushTopic::announcements:
        break;
    }
    return preferences.announcements;
}

QCoro::Task<void> NotificationsModel::loadSettings() {
    // Taken before the first suspension, so that a session change during either wait is noticed.
    const SessionTicket session(this, m_generation);
    QCoro::Task<PushPreferences> reading = m_api->pushPreferences();
    // Both calls are made before either is awaited, so the two requests overlap.
    QCoro::Task<QList<PushInstallation>> listing = m_api->listPushInstallations();
    const Settled<PushPreferences> switches = co_await settled(this, std::move(reading));
    const Settled<QList<PushInstallation>> installations = co_await settled(this, std::move(listing));
    // Signed out meanwhile: nothing of the previous account comes back.
    if (!session.isCurrent())
        co_return;
    // Both answers are needed: if one fails, the switches and the installations stay as they were.
    if (!switches.succeeded() || !installations.succeeded()) {
        setError(kSettingsLoadFailed);
        co_return;
    }
    PushPreferences loaded = *switches.value;
    setPreferencesValue(loaded);
    QHash<PushTopic, bool> confirmedSwitches;
    for (PushTopic topic : kTopics)
        confirmedSwitches.insert(topic, field(loaded, topic));
    // Saves still in flight lose their tickets here, so a refusal that comes late rolls nothing
    // back over the loaded values.
    m_preferenceSaves.rebase(std::move(confirmedSwitches));
    setInstallations(*installations.value);
    QHash<QString, bool> confirmedInstallations;
    for (const PushInstallation& installation : std::as_const(*installations.value))
        confirmedInstallations.insert(installation.id, installation.enabled);
    m_installationSaves.rebase(std::move(confirmedInstallations));
    setError(std::nullopt);
}

// An empty argument leaves its switch alone: with only renewal given as false, changes holds one
// entry and one ticket is taken. The switches move on screen first, then the request goes, and the
// answer either confirms or rolls back each changed topic on its own.
QCoro::Task<void> NotificationsModel::setPreferences(std::optional<bool> security,
                                                     std::optional<bool> account, std::optional<bool> renewal,
                                                     std::optional<bool> announcements) {
    const std::array<std::optional<bool>, 4> values = {security, account, renewal, announcements};
    QList<QPair<PushTopic, bool>> changes;
    for (std::size_t i = 0; i < kTopics.size(); ++i)
        if (values[i])
            changes.append({kTopics[i], *values[i]});
    // Before the first load there is nothing to change on screen, so nothing is sent either.
    if (!m_preferences || changes.isEmpty())
        co_return;
    PushPreferences shown = *m_preferences;
    for (const auto& [topic, value] : std::as_const(changes))
        field(shown, topic) = value;
    setPreferencesValue(shown);
    setSaveFailure(std::nullopt);
    // A ticket per topic keeps overlapping saves apart: a later change of account does not stop a
    // refused change of security from rolling back.
    QList<QPair<PushTopic, qint64>> tickets;
    for (const auto& change : std::as_const(changes))
        tickets.append({change.first, m_preferenceSaves.begin(change.first)});

    // Only what changed goes: a switch changed elsewhere since the load keeps its value there.
    const SessionTicket session(this, m_generation);
    QCoro::Task<PushPreferences> saving =
        m_api->updatePushPreferences(security, account, renewal, announcements);
    const Settled<PushPreferences> answer = co_await settled(this, std::move(saving));
    if (!session.isCurrent())
        co_return;
    if (answer.succeeded()) {
        PushPreferences answered = *answer.value;
        // Starts from what is shown now, not from the answer, so that switches this save did not
        // touch keep their present state.
        std::optional<PushPreferences> corrected = m_preferences;
        for (const auto& [topic, ticket] : std::as_const(tickets)) {
            // Unless a newer change of the switch is on its way, it shows what the service kept.
            const bool newest = m_preferenceSaves.isLatest(topic, ticket);
            m_preferenceSaves.confirm(topic, field(answered, topic), ticket);
            if (newest && corrected)
                field(*corrected, topic) = field(answered, topic);
        }
        setPreferencesValue(corrected);
        co_return;
    }
    // Say security is confirmed on, then turned off with ticket 1 and on again with ticket 2. A
    // refusal of ticket 1 gives nothing, because ticket 2 is newer; a refusal of ticket 2 gives
    // back the confirmed value, on.
    QList<QPair<PushTopic, bool>> restored;
    for (const auto& [topic, ticket] : std::as_const(tickets))
        if (const auto value = m_preferenceSaves.rollback(topic, ticket))
            restored.append({topic, *value});
    // When newer changes have replaced all of this save's, the screen stays as it is and no
    // failure is shown.
    if (restored.isEmpty() || !m_preferences)
        co_return;
    // The preferences are read again after the wait, so changes made meanwhile to other switches
    // survive the rollback.
    PushPreferences rolledBack = *m_preferences;
    for (const auto& [topic, value] : std::as_const(restored))
        field(rolledBack, topic) = value;
    setPreferencesValue(rolledBack);
    setSaveFailure(kSaveFailed);
}

void NotificationsModel::applyEnabled(bool enabled, const QString& id) {
    const auto it =
        std::find_if(m_installations.begin(), m_installations.end(),
                     [&id](const PushInstallation& installation) { return installation.id == id; });
    // The installation may have left the list while its save was under way; then there is nothing
    // to show.
    if (it == m_installations.end())
        return;
    it->enabled = enabled;
    Q_EMIT installationsChanged();
}

// Follows the same course as setPreferences, with the installation's id as the key: shown first,
// then sent, then confirmed or rolled back.
QCoro::Task<void> NotificationsModel::setInstallation(PushInstallation installation, bool enabled) {
    const QString id = installation.id;
    applyEnabled(enabled, id);
    setSaveFailure(std::nullopt);
    const qint64 ticket = m_installationSaves.begin(id);
    const SessionTicket session(this, m_generation);
    QCoro::Task<PushInstallation> saving = m_api->updatePushInstallation(id, enabled);
    const Settled<PushInstallation> answer = co_await settled(this, std::move(saving));
    if (!session.isCurrent())
        co_return;
    if (answer.succeeded()) {
        const bool answered = answer.value->enabled;
        // Must come before confirm, which drops the ticket it compares.
        const bool newest = m_installationSaves.isLatest(id, ticket);
        m_installationSaves.confirm(id, answered, ticket);
        // The list already shows the requested value, so it changes only if the service kept
        // another one and no newer save is on its way.
        if (newest && answered != enabled)
            applyEnabled(answered, id);
        co_return;
    }
    if (const auto value = m_installationSaves.rollback(id, ticket)) {
        applyEnabled(*value, id);
        setSaveFailure(kSaveFailed);
    }
}

// Unlike the switches, a removal is shown only after the service agrees, so a failure has nothing
// to put back.
QCoro::Task<void> NotificationsModel::remove(PushInstallation installation) {
    const SessionTicket session(this, m_generation);
    QCoro::Task<> removing = m_api->removePushInstallation(installation.id);
    const Settled<std::monostate> answer = co_await settled(this, std::move(removing));
    if (!session.isCurrent())
        co_return;
    if (!answer.succeeded()) {
        setError(kRemoveFailed);
        co_return;
    }
    // Matched by id, since the list may have been replaced during the wait.
    m_installations.removeIf(
        [&installation](const PushInstallation& listed) { return listed.id == installation.id; });
    Q_EMIT installationsChanged();
}

} // namespace corvane
