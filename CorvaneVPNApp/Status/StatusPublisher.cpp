/*
 * Connects the model's change signals to one queued publish, which rebuilds the status and
 * compares it with the last one written. The result of that comparison decides whether to write
 * and whether to reload the widgets. The words, the write and the reload are passed in as
 * functions, and the factories at the end supply the standard ones. The last status and its write
 * time change only on a write, so later comparisons measure against what was stored.
 */
#include "Status/StatusPublisher.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"
#include "Status/WidgetStatus.h"

#include "Coding/ReferenceDate.h"
#include "DarwinNotifications/DarwinNotificationCenter.h"
#include "Defaults/Defaults.h"
#include "SharedStatusStore.h"
#include "Tasks/Launch.h"

namespace corvane {

namespace {

// The status without what changes with every tunnel report.
SharedStatus withoutCounters(SharedStatus status) {
    status.bytesReceived = 0;
    status.bytesSent = 0;
    status.updatedAt = coding::ReferenceDate::distantPast();
    return status;
}

// A widget reads the status as soon as it hears of the change: the file holds it first.
QCoro::Task<> postingReload() {
    // Without a defaults suite there is nothing to wait for, and the notification still goes out.
    if (platform::Defaults* suite = SharedStatusStore::defaults())
        co_await suite->synchronizeWhenFree();
    platform::DarwinNotificationCenter::shared().post(SharedStatusStore::reloadNotification);
}

} // namespace

StatusPublisher::StatusPublisher(AppModel& model, Words words, Write write, Reload reload, Clock& clock,
                                 QObject* parent)
    : QObject(parent), m_model(model), m_words(std::move(words)), m_write(std::move(write)),
      m_reload(std::move(reload)), m_lastWrite(coding::ReferenceDate::distantPast()), m_clock(&clock) {}

void StatusPublisher::start() {
    if (m_watching)
        return;
    // Set before connecting, so a repeated start cannot connect the signals twice and the first
    // publish runs directly, not through the queue.
    m_watching = true;
    watch();
    publish(m_clock->now());
}

// Every value that the status, the words or the model's lookups read.
void StatusPublisher::watch() {
    const auto changed = &StatusPublisher::schedule;
    for (auto signal : {&AppModel::phaseChanged, &AppModel::machineChanged, &AppModel::tunnelStatusChanged,
                        &AppModel::targetChanged, &AppModel::exitCheckChanged, &AppModel::dedicatedIPsChanged,
                        &AppModel::fetchedLocationsChanged, &AppModel::accessChanged})
        connect(&m_model, signal, this, changed);
    connect(&m_model.preferences(), &Preferences::pinnedDedicatedIPsChanged, this, changed);
    connect(&m_model.smartLocation(), &SmartLocationModel::lastChoiceChanged, this, changed);
}

// Changes made in one turn of the event loop lead to one publish; with the publisher gone the
// queued call is dropped.
void StatusPublisher::schedule() {
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before publishing, so a change signalled during the publish queues another
            // one.
            m_scheduled = false;
            publish(m_clock->now());
        },
        Qt::QueuedConnection);
}

void StatusPublisher::publish(const QDateTime& now) {
    const QString title = m_words.title ? m_words.title(m_model) : QString();
    const std::optional<QString> failure = m_words.failure ? m_words.failure(m_model) : std::nullopt;
    const SharedStatus status = WidgetStatus::build(m_model, title, failure);
    // A copy, because m_last may be replaced below while the kind comparison at the end still
    // needs the old status.
    const std::optional<SharedStatus> previous = m_last;

    const bool changed = !previous || withoutCounters(*previous) != withoutCounters(status);
    bool due = changed;
    // While on, a counter-only change waits: 59 seconds after the last write it is skipped, at 60
    // it is written. No timer runs here, so a skipped change goes out with a later publish.
    if (status.isOn() && previous &&
        (previous->bytesReceived != status.bytesReceived || previous->bytesSent != status.bytesSent))
        due = changed || m_lastWrite.secsTo(now) >= counterInterval.count();

    if (due) {
        m_last = status;
        m_lastWrite = now;
        if (m_write)
            m_write(status);
        if (changed && m_reload)
            m_reload();
    }
    // Called even when nothing was written, so the listener also gets the counters that were held
    // back.
    if (m_onPublish)
        m_onPublish(status, !previous || previous->kind != status.kind);
}

StatusPublisher::Words StatusPublisher::standardWords() {
    return Words{
        [](const AppModel& model) -> QString { return stateWord(model.connectionState().kind()); },
        [](const AppModel& model) -> std::optional<QString> {
            if (const auto* failed = model.connectionState().as<ConnectionState::Failed>())
                return message(failed->reason);
            return std::nullopt;
        },
    };
}

StatusPublisher::Write StatusPublisher::storeWrite() {
    return [](const SharedStatus& status) { SharedStatusStore::write(status); };
}

StatusPublisher::Reload StatusPublisher::busReload() {
    return [] { launch(postingReload()); };
}

} // namespace corvane
