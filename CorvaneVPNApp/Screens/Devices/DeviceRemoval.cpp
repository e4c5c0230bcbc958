#include "Screens/Devices/DeviceRemoval.h"

#include "Model/AppModel.h"
#include "Support/Clock.h"
#include "Tasks/Launch.h"

#include <QPointer>
#include <QTimer>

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

DeviceRemoval::DeviceRemoval(AppModel& model, Clock& clock, QObject* parent)
    : QObject(parent), m_model(model), m_window(clock.makeTimer()) {
    m_window->setSingleShot(true);
    connect(m_window.get(), &ClockTimer::timeout, this, &DeviceRemoval::windowEnded);
}

DeviceRemoval::~DeviceRemoval() {
    if (m_stage == Stage::waiting) {
        m_window->stop();
        // From the event loop: the page and its parents are being destroyed now, and a failure
        // the model announced at once would reach them half gone.
        QTimer::singleShot(0, &m_model, [model = QPointer<AppModel>(&m_model), id = m_pending->id] {
            launch(removeThenReport(model, id, nullptr, {}));
        });
    }
}

void DeviceRemoval::remove(const Device& device) {
    commit();
    m_pending = device;
    m_stage = Stage::waiting;
    ++m_generation;
    m_window->start(undoWindow);
    Q_EMIT changed();
}

void DeviceRemoval::undo() {
    if (m_stage != Stage::waiting)
        return;
    m_window->stop();
    m_pending.reset();
    m_stage = Stage::none;
    ++m_generation;
    Q_EMIT changed();
}

void DeviceRemoval::commit() {
    if (m_stage != Stage::waiting)
        return;
    m_window->stop();
    const QString id = m_pending->id;
    m_pending.reset();
    m_stage = Stage::none;
    ++m_generation;
    send(id);
    Q_EMIT changed();
}

QSet<QString> DeviceRemoval::hiddenIDs() const {
    QSet<QString> hidden(m_sending.keyBegin(), m_sending.keyEnd());
    if (m_pending)
        hidden.insert(m_pending->id);
    return hidden;
}

void DeviceRemoval::windowEnded() {
    m_stage = Stage::removing;
    send(m_pending->id);
    Q_EMIT changed();
}

void DeviceRemoval::send(const QString& id) {
    ++m_sending[id];
    const quint64 generation = m_generation;
    launch(removeThenReport(QPointer<AppModel>(&m_model), id, QPointer<DeviceRemoval>(this),
                            [self = QPointer<DeviceRemoval>(this), id, generation] {
                                if (self)
                                    self->finished(id, generation);
                            }));
}

void DeviceRemoval::finished(const QString& id, quint64 generation) {
    if (--m_sending[id] <= 0)
        m_sending.remove(id);
    // A later removal has taken the banner: it keeps its own device there.
    if (generation == m_generation && m_stage == Stage::removing) {
        m_pending.reset();
        m_stage = Stage::none;
    }
    Q_EMIT changed();
}

} // namespace corvane
