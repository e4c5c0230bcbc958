#include "Screens/ScreenModel.h"

#include <QMetaMethod>
#include <QScopedValueRollback>

namespace corvane {

ScreenModel::ScreenModel(QObject* parent, Timing timing) : QObject(parent), m_timing(timing) {}

void ScreenModel::follow(QObject* model) {
    static const QMetaMethod update = [] {
        const QMetaObject& meta = ScreenModel::staticMetaObject;
        return meta.method(meta.indexOfSlot("requestUpdate()"));
    }();
    const QMetaObject* meta = model->metaObject();
    // QObject's own signals (destroyed, objectNameChanged) say nothing about what a screen shows.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal)
            connect(model, method, this, update);
    }
}

void ScreenModel::requestUpdate() {
    if (m_timing == Timing::atOnce) {
        // A change announced while the screen computes (a model read that settles a value) is
        // already seen by that computation.
        if (!m_updating)
            updateNow();
        return;
    }
    if (m_pending)
        return;
    m_pending = true;
    // Bound to this object: a screen that went drops the call with its posted events.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_pending)
                updateNow();
        },
        Qt::QueuedConnection);
}

void ScreenModel::updateNow() {
    m_pending = false;
    const QScopedValueRollback updating(m_updating, true);
    update();
}

} // namespace corvane
