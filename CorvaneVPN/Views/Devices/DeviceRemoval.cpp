/*
 * Delays the model's removeDevice call by an undo window, for one device at a time. remove()
 * starts the window; undo() drops the pending device, while commit(), a new remove() or
 * destruction sends the call at once. When the window runs out, the device stays pending until the
 * call returns and finished() clears it.
 */
#include "Views/Devices/DeviceRemoval.h"

#include "Model/AppModel.h"
#include "Support/Launch.h"

#include <QPointer>

namespace corvane {

namespace {

// Runs to its end even when the page has gone; only then tells the removal, if it still exists.
QCoro::Task<> removeThenReport(QPointer<AppModel> model, QString id, QPointer<DeviceRemoval> removal,
                               std::function<void()> done) {
    if (model)
        co_await model->removeDevice(id);
    if (removal && done)
        done();
}

} // namespace

DeviceRemoval::DeviceRemoval(AppModel& model, TimerSource& timers, QObject* parent)
    : QObject(parent), m_model(model), m_timers(timers) {}

DeviceRemoval::~DeviceRemoval() {
    if (m_stage == Stage::waiting) {
        m_window.reset();
        launch(removeThenReport(QPointer<AppModel>(&m_model), m_pending->id, nullptr, {}));
    }
}

void DeviceRemoval::remove(const Device& device) {
    commit();
    m_pending = device;
    m_stage = Stage::waiting;
    // Outdates the report of a removal still under way: if A's call started at generation 1,
    // removing B makes it 2, and A's finished(1) leaves B pending.
    ++m_generation;
    m_window = m_timers.start(undoWindow, [self = this] { self->windowEnded(); });
    Q_EMIT changed();
}

void DeviceRemoval::undo() {
    if (m_stage != Stage::waiting)
        return;
    m_window.reset();
    m_pending.reset();
    m_stage = Stage::none;
    ++m_generation;
    Q_EMIT changed();
}

void DeviceRemoval::commit() {
    if (m_stage != Stage::waiting)
        return;
    m_window.reset();
    // Copied out first, since the reset on the next line destroys the device that holds it.
    const QString id = m_pending->id;
    m_pending.reset();
    m_stage = Stage::none;
    ++m_generation;
    launch(removeThenReport(QPointer<AppModel>(&m_model), id, nullptr, {}));
    Q_EMIT changed();
}

void DeviceRemoval::windowEnded() {
    m_window.reset();
    // From here undo() and commit() do nothing, as both act only in the waiting stage.
    m_stage = Stage::removing;
    const quint64 generation = m_generation;
    launch(removeThenReport(QPointer<AppModel>(&m_model), m_pending->id, QPointer<DeviceRemoval>(this),
                            [self = QPointer<DeviceRemoval>(this), generation] {
                                if (self)
                                    self->finished(generation);
                            }));
    Q_EMIT changed();
}

void DeviceRemoval::finished(quint64 generation) {
    // A later removal has taken the place of this one: it keeps its own device hidden.
    if (generation != m_generation)
        return;
    m_pending.reset();
    m_stage = Stage::none;
    Q_EMIT changed();
}

} // namespace corvane
