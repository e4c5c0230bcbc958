/*
 * Pairs a counter model with a screen that names its count even or odd and tallies its own
 * recomputations. The screen reads the count through a reference each time update() runs, so the
 * model must outlive those updates.
 */
#pragma once

#include "Screens/ScreenModel.h"

#include <QObject>
#include <QProperty>
#include <QString>

namespace corvane::test {

// A model with a value and a signal carrying an argument, as application models have.
class CounterModel : public QObject {
    Q_OBJECT
public:
    int count = 0;
    void bump(int by) {
        count += by;
        Q_EMIT countChanged();
    }
    void touch() { Q_EMIT touched(count); }
Q_SIGNALS:
    void countChanged();
    void touched(int value);
};

class ParityScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(QString parity READ parity NOTIFY parityChanged)
public:
    ParityScreen(CounterModel& model, Timing timing, QObject* parent = nullptr)
        : ScreenModel(parent, timing), m_model(model) {
        follow(&model);
        updateNow();
    }
    QString parity() const { return m_parity; }
    int updates = 0;

Q_SIGNALS:
    void parityChanged();

private:
    void update() override {
        ++updates;
        m_parity = m_model.count % 2 == 0 ? QStringLiteral("even") : QStringLiteral("odd");
    }
    CounterModel& m_model;
    // Assigning an equal string emits no parityChanged: going from 2 to 4 raises updates but sends
    // no signal.
    Q_OBJECT_BINDABLE_PROPERTY(ParityScreen, QString, m_parity, &ParityScreen::parityChanged)
};

} // namespace corvane::test
