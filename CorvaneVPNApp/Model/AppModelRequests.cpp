/*
 * Carries out a widget's request to connect or disconnect. The model first waits for its launch to
 * end, then either disconnects at once or selects the requested place, asks for a blocker and
 * connects. A refusal leaves as a ConnectionRequestError; for a blocker it carries the title and
 * message built from the device noun, the lapsed plan and the load error. A caller that asked to
 * wait is held until the attempt settles or its time is used up.
 */
#include "Model/AppModel.h"

#include "Requests/ConnectionRequestError.h"
#include "Status/ConnectTargetID.h"

#include "Locale/DateFormat.h"
#include "Locale/TextCase.h"
#include "WidgetRequest.h"

#include <QPointer>

namespace corvane {

namespace {

// A timeout is in effect rounded up to whole steps: 250 ms gives three sleeps, 300 ms in all.
constexpr std::chrono::milliseconds requestPollStep{100};

} // namespace

// The title comes first and the message second, and perform() unpacks the pair in that order.
// Every case returns by itself, so the empty pair at the end is left for a value outside the
// enumeration.
std::pair<QString, QString> AppModel::blockedText(ConnectBlocker blocker) const {
    const QString& noun = m_platform.deviceNoun;
    switch (blocker) {
    case ConnectBlocker::notRegistered:
        return {QStringLiteral("This ") + noun + QStringLiteral(" isn't added yet"),
                m_loadError.value_or(QStringLiteral("CorvaneVPN couldn't add this ") + noun +
                                     QStringLiteral(" to your profile."))};
    case ConnectBlocker::noPlan:
        // A plan that ran out is named together with its end date; without one the general text
        // below is used.
        if (const std::optional<Subscription> lapsed = lapsedSubscription())
            return {QStringLiteral("Your plan has ended"),
                    QStringLiteral("Your ") + locale::capitalizedWords(lapsed->planCode) +
                        QStringLiteral(" plan ended on ") +
                        locale::formatDate(lapsed->currentPeriodEnd, u"MMMd") +
                        QStringLiteral(". Renew it or choose another plan to connect again.")};
        return {QStringLiteral("No active plan"), QStringLiteral("Choose a plan to connect.")};
    case ConnectBlocker::allowanceUsed:
        return {
            QStringLiteral("You've used your free data"),
            QStringLiteral("Your VPN is off. Choose a plan to reconnect now, with unlimited data and every "
                           "location.")};
    case ConnectBlocker::phoneRequired:
        return {
            QStringLiteral("Verify your phone number"),
            QStringLiteral("Free needs a verified phone number on your profile. Add one in your dashboard.")};
    case ConnectBlocker::locationNotIncluded:
        return {QStringLiteral("That's on paid plans"),
                QStringLiteral("Choose a location marked Free, or upgrade for every location.")};
    case ConnectBlocker::deviceLimit:
        return {QStringLiteral("Your device slots are full"),
                QStringLiteral("Remove a device you no longer use, and this ") + noun +
                    QStringLiteral(" is added by itself.")};
    case ConnectBlocker::noLocations:
        return {QStringLiteral("No locations right now"),
                QStringLiteral("No location is taking connections. Try again in a few minutes.")};
    case ConnectBlocker::noTarget:
        return {QStringLiteral("Choose a location"),
                QStringLiteral("Pick where your IP should appear, then connect.")};
    }
    return {};
}

// The timeout bounds each of the two waits separately: with 5000 ms, up to 50 steps may go to the
// launch and another 50 to the connection.
QCoro::Task<> AppModel::perform(WidgetRequest request, bool waitUntilConnected,
                                std::chrono::milliseconds timeout) {
    const QPointer<AppModel> self(this);
    // Waits are counted in timer steps, never against the wall clock, which may jump meanwhile.
    for (std::chrono::milliseconds waited{0}; m_phase == Phase::launching && waited < timeout;
         waited += requestPollStep) {
        co_await m_clock->sleep(requestPollStep, this);
        // The model may have gone during the sleep, so this comes before the loop condition reads
        // m_phase again.
        if (!self)
            throw ConnectionRequestError::notSignedIn();
    }
    // A launch that outlasted the timeout is refused here too, with the same error as a signed-out
    // model.
    if (m_phase != Phase::ready && m_phase != Phase::needsPermission)
        throw ConnectionRequestError::notSignedIn();

    // Handled before the place and the blocker, so that a connection can be ended even when a new
    // one would be refused.
    if (request.kind() == WidgetRequest::Kind::disconnect) {
        disconnect();
        co_return;
    }
    if (const std::optional<QString>& placeID = request.placeID()) {
        const std::optional<ConnectTarget> target = ConnectTargetID::target(*placeID);
        // select() ignores a locked target without a word; the check here turns that into an error
        // the caller sees.
        if (!target || !canConnect(*target) || isLocked(*target))
            throw ConnectionRequestError::unknownPlace();
        // With a connection up, select() itself calls connect() to switch. With none it only
        // stores the target, and the call further down starts the connection.
        if (!(m_target == target && connectionState().isActive()))
            select(*target);
    }
    // Asked after the selection, so that it is the new target that counts. A target selected above
    // stays selected when this throws.
    if (const std::optional<ConnectBlocker> blocker = connectBlocker()) {
        const auto [title, message] = blockedText(*blocker);
        throw ConnectionRequestError::blocked(title, message);
    }
    if (!connectionState().isActive())
        connect();
    if (!waitUntilConnected)
        co_return;

    // Running out of time is not an error by itself: the state is still Connecting then and ends
    // as notConnected below.
    for (std::chrono::milliseconds waited{0};
         connectionState().is<ConnectionState::Connecting>() && waited < timeout; waited += requestPollStep) {
        co_await m_clock->sleep(requestPollStep, this);
        if (!self)
            throw ConnectionRequestError::notConnected();
    }
    const ConnectionState& state = connectionState();
    if (const auto* failed = state.as<ConnectionState::Failed>())
        throw ConnectionRequestError::failed(failed->reason);
    // A caller that waited is told plainly when the connection isn't up.
    if (!state.is<ConnectionState::Connected>())
        throw ConnectionRequestError::notConnected();
}

} // namespace corvane
