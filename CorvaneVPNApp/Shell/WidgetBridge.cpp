/*
 * Connects the application model with the widgets in both directions. Outward, a StatusPublisher
 * built here publishes the model's status once start() is called. Inward, a notification or the
 * model becoming ready leads to handlePendingRequest(), which launches a coroutine that takes the
 * request from the inbox and has the model perform it. Failures of the model's work end in the log
 * and aren't reported back to the widget.
 */
#include "Shell/WidgetBridge.h"

#include "Model/AppModel.h"
#include "Model/ErrorDescription.h"
#include "Requests/ConnectionRequestError.h"

#include "DarwinNotifications/DarwinNotificationCenter.h"
#include "Defaults/Defaults.h"
#include "SharedStatusStore.h"
#include "Tasks/Launch.h"
#include "WidgetRequest.h"
#include "WidgetRequestInbox.h"

namespace corvane {

namespace {

QCoro::Task<> carryOut(QPointer<AppModel> model, WidgetRequest request, platform::Logger log) {
    // The model is held weakly and may have been destroyed while the request was being taken; the
    // request is then dropped.
    if (!model)
        co_return;
    try {
        co_await model->perform(request, false, WidgetBridge::requestTimeout);
    } catch (const ConnectionRequestError& refusal) {
        log.error("widget request %1 failed: %2", {platform::publicValue(WidgetBridge::describe(request)),
                                                   platform::publicValue(refusal.errorDescription())});
    } catch (...) {
        log.error("widget request %1 failed: %2",
                  {platform::publicValue(WidgetBridge::describe(request)),
                   platform::publicValue(describeError(std::current_exception()))});
    }
}

// Takes the waiting request (without blocking while the widget side holds the suite) and carries
// it out. Touches nothing of the bridge: it may be gone once the take resumes.
QCoro::Task<> takeAndCarryOut(QPointer<AppModel> model, platform::Defaults* inbox, QDateTime now,
                              platform::Logger log) {
    // Looked up before the take empties the slot. It separates a request that was rejected, which
    // is logged, from an empty slot, which is normal when both triggers fire for one request.
    const bool waiting = inbox->object(WidgetRequestInbox::key).has_value();
    QCoro::Task<std::optional<WidgetRequest>> taking = WidgetRequestInbox::take(inbox, now);
    const std::optional<WidgetRequest> request = co_await std::move(taking);
    if (!request) {
        // Unreadable, too old or stamped ahead: gone from the slot, and never carried out.
        if (waiting)
            log.notice("widget request dropped: unreadable, stale or dated ahead");
        co_return;
    }
    log.info("widget request: %1", {platform::publicValue(WidgetBridge::describe(*request))});
    QCoro::Task<> carrying = carryOut(std::move(model), *request, log);
    co_await std::move(carrying);
}

} // namespace

WidgetBridge::WidgetBridge(AppModel& model, QObject* parent)
    : WidgetBridge(model,
                   Wiring{StatusPublisher::storeWrite(), StatusPublisher::busReload(),
                          SharedStatusStore::defaults(), &platform::DarwinNotificationCenter::shared(),
                          &systemClock()},
                   parent) {}

WidgetBridge::WidgetBridge(AppModel& model, Wiring wiring, QObject* parent)
    : QObject(parent), m_model(model), m_wiring(std::move(wiring)),
      m_log(model.platform().logSubsystem, QStringLiteral("widgets")) {
    // Wiring leaves the clock null by default, but the publisher below and handlePendingRequest()
    // dereference it.
    if (!m_wiring.clock)
        m_wiring.clock = &systemClock();
    m_publisher = std::make_unique<StatusPublisher>(m_model, StatusPublisher::standardWords(), m_wiring.write,
                                                    m_wiring.reload, *m_wiring.clock, this);
}

WidgetBridge::~WidgetBridge() {
    // If start() never ran or had no centre, the handle is empty and this does nothing.
    QObject::disconnect(m_observation);
}

void WidgetBridge::start() {
    if (m_started)
        return;
    m_started = true;
    m_publisher->start();
    if (m_wiring.center)
        m_observation = m_wiring.center->observe(WidgetRequestInbox::notification, this,
                                                 [this] { handlePendingRequest(); });
    watchPhase();
}

void WidgetBridge::watchPhase() {
    QObject::connect(&m_model, &AppModel::phaseChanged, this, [this] {
        if (m_model.phase() == AppModel::Phase::ready)
            handlePendingRequest();
    });
    // The connection reports later changes only, so a model that is ready already is handled here.
    // This also picks up a request left before the bridge was listening.
    if (m_model.phase() == AppModel::Phase::ready)
        handlePendingRequest();
}

void WidgetBridge::handlePendingRequest() {
    // A request announced too early stays in the inbox, and the change to ready calls this again.
    if (m_model.phase() != AppModel::Phase::ready || !m_wiring.inbox)
        return;
    launch(takeAndCarryOut(QPointer<AppModel>(&m_model), m_wiring.inbox, m_wiring.clock->now(), m_log), this);
}

QString WidgetBridge::describe(const WidgetRequest& request) {
    if (request.kind() == WidgetRequest::Kind::disconnect)
        return QStringLiteral("disconnect");
    // A connect without a place reads "connect (chosen by the app)".
    return QStringLiteral("connect ") + request.placeID().value_or(QStringLiteral("(chosen by the app)"));
}

} // namespace corvane
