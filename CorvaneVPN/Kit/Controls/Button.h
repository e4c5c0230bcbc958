#pragma once

#include "Kit/Animation/Animation.h"
#include "Kit/Controls/AbstractButton.h"
#include "Kit/Controls/ButtonStyle.h"

namespace corvane {

// A labelled button drawn in a CorvaneVPNButtonStyle. While pressed it fades to 85 % and shrinks
// to 98 % about its centre on a spring, without changing the layout around it.
class CorvaneVPNButton : public AbstractButton {
    Q_OBJECT
public:
    CorvaneVPNButton(const QString& objectName, const QString& text, CorvaneVPNButtonStyle style,
                     QWidget* parent = nullptr);

    const CorvaneVPNButtonStyle& buttonStyle() const { return m_style; }
    void setButtonStyle(CorvaneVPNButtonStyle style);

    // How far the pressed look has come: 0 released, 1 pressed (a spring may pass 1 briefly).
    qreal pressedAmount() const { return m_pressed.value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void onStateChanged(State was) override;
    QPainterPath hitShape() const override;

private:
    CorvaneVPNButtonStyle m_style;
    Animation m_pressed;
};

} // namespace corvane
