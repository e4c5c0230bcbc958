/*
 * Paints a switch and places it in a row after the caller's label. The checked flag of
 * QAbstractButton holds the value: a click or setOn changes it, and its toggled signal both starts
 * the slide and is passed on by the row. Setting the value it already has does neither. The knob's
 * place and both colours come from one animated position, so they move together.
 */
#include "Kit/Controls/Toggle.h"

#include "Kit/Controls/ToggleStyle.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Paint/Shapes.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace corvane {

using Style = CorvaneVPNToggleStyle;

ToggleSwitch::ToggleSwitch(const QString& objectName, QWidget* parent)
    : AbstractButton(objectName, parent), m_position(this) {
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::toggled, this,
            [this](bool on) { m_position.animateTo(on ? 1 : 0, Curves::pageEaseOut()); });
}

QSize ToggleSwitch::sizeHint() const {
    return Style::kSwitchSize.toSize();
}

// Centres the fixed-size switch in the widget, so painting and hit testing agree at any size: in a
// 40 by 30 widget the track starts at (2, 5).
QRectF ToggleSwitch::track() const {
    const QSizeF size = Style::kSwitchSize;
    const QRectF area(rect());
    return {area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
            size.height()};
}

QPainterPath ToggleSwitch::hitShape() const {
    return Shapes::capsule(track());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal on = m_position.value();
    const QRectF capsule = track();
    Shapes::fillRounded(painter, capsule, capsule.height() / 2, Style::trackColor(on));
    Shapes::fillEllipse(painter, Style::knobRect(capsule, on), Style::knobColor(on));
}

CorvaneVPNToggle::CorvaneVPNToggle(const QString& objectName, QWidget* label, bool on, QWidget* parent)
    : QWidget(parent), m_label(label), m_switch(new ToggleSwitch(objectName, this)) {
    auto* row = Stack::horizontal(this, Style::kRowSpacing);
    if (m_label)
        row->addWidget(m_label, 0, Qt::AlignVCenter);
    Stack::addFlexibleSpace(row, Style::kMinimumGap);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    m_switch->setChecked(on);
    // The switch has no text of its own: it is named after its label.
    if (auto* text = qobject_cast<QLabel*>(m_label))
        m_switch->setAccessibleName(text->text());
    // Connected after the starting value is set, so that value is not passed on as a flip.
    connect(m_switch, &QAbstractButton::toggled, this, &CorvaneVPNToggle::toggled);
}

bool CorvaneVPNToggle::isOn() const {
    return m_switch->isChecked();
}

void CorvaneVPNToggle::setOn(bool on) {
    m_switch->setChecked(on);
}

} // namespace corvane
