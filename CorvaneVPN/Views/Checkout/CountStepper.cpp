/*
 * Keeps a count inside a range and its two buttons in step with it. Clicks and range changes go
 * through setValue, which clamps and then calls sync. Only a step emits stepped, so a handler may
 * call setValue without starting a loop.
 */
#include "Views/Checkout/CountStepper.h"

#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <algorithm>

namespace corvane {

CountStepper::CountStepper(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    const CorvaneVPNButtonStyle style{CorvaneVPNButtonStyle::Variant::outline, kButtonHeight};
    m_label = new Text(QString(), CorvaneType::itemTitle(), this);
    m_minus =
        new CorvaneVPNButton(objectName + QStringLiteral(".decrement"), QStringLiteral("−"), style, this);
    m_plus =
        new CorvaneVPNButton(objectName + QStringLiteral(".increment"), QStringLiteral("+"), style, this);
    auto* row = Stack::horizontal(this, kSpacing);
    row->addWidget(m_label);
    row->addWidget(m_minus);
    row->addWidget(m_plus);
    connect(m_minus, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(m_plus, &QAbstractButton::clicked, this, [this] { step(1); });
    // The range starts as 1 to 1, so both buttons are disabled until setRange widens it.
    sync();
}

void CountStepper::setValue(qint64 value) {
    m_value = std::clamp(value, m_minimum, m_maximum);
    sync();
}

void CountStepper::setRange(qint64 minimum, qint64 maximum) {
    m_minimum = minimum;
    // std::clamp needs ordered bounds, so a maximum below the minimum is raised to it: setRange(3,
    // 1) gives 3 to 3.
    m_maximum = std::max(minimum, maximum);
    setValue(m_value);
}

void CountStepper::setLabel(const QString& label) {
    m_label->setText(label);
}

void CountStepper::step(qint64 by) {
    setValue(m_value + by);
    Q_EMIT stepped(m_value);
}

void CountStepper::sync() {
    m_minus->setEnabled(m_value > m_minimum);
    m_plus->setEnabled(m_value < m_maximum);
}

} // namespace corvane
