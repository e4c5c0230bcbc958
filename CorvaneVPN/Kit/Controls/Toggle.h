#pragma once

#include "Kit/Animation/Animation.h"
#include "Kit/Controls/AbstractButton.h"

namespace corvane {

// The switch of a toggle: a click flips it, and the knob slides with an ease-out.
class ToggleSwitch : public AbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(const QString& objectName, QWidget* parent = nullptr);

    // Where the knob is: 0 off, 1 on, between while it slides.
    qreal knobPosition() const { return m_position.value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    QPainterPath hitShape() const override;

private:
    QRectF track() const;

    Animation m_position;
};

// A Boolean toggle: the caller's label, a flexible space and the switch. Only the switch reacts to
// clicks; the value belongs to the caller, who hears every flip.
class CorvaneVPNToggle : public QWidget {
    Q_OBJECT
public:
    // The switch is named `objectName`; the label may be any widget (or none).
    CorvaneVPNToggle(const QString& objectName, QWidget* label, bool on, QWidget* parent = nullptr);

    bool isOn() const;
    void setOn(bool on);
    ToggleSwitch* toggleSwitch() const { return m_switch; }
    QWidget* label() const { return m_label; }

Q_SIGNALS:
    void toggled(bool on);

private:
    QWidget* m_label;
    ToggleSwitch* m_switch;
};

} // namespace corvane
