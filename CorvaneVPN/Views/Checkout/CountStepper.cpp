#include "Views/Checkout/CountStepper.h"

#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <algorithm>

namespace corvane {

CountStepper::CountStepper(const QString& objectName, qint64 value, qint64 minimum, qint64 maximum,
                           std::function<QString(qint64)> label, QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(std::max(minimum, maximum)), m_text(std::move(label)) {
    setObjectName(objectName);
    m_value = std::clamp(value, m_minimum, m_maximum);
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
    connect(m_minus, &QAbstractButton::clicked, this, [this] {
        setValue(m_value - 1);
        Q_EMIT stepped(m_value);
    });
    connect(m_plus, &QAbstractButton::clicked, this, [this] {
        setValue(m_value + 1);
        Q_EMIT stepped(m_value);
    });
    sync();
}

void CountStepper::setValue(qint64 value) {
    m_value = std::clamp(value, m_minimum, m_maximum);
    sync();
}

void CountStepper::sync() {
    m_label->setText(m_text(m_value));
    m_minus->setEnabled(m_value > m_minimum);
    m_plus->setEnabled(m_value < m_maximum);
}

} // namespace corvane
