#pragma once

#include "Kit/Animation/Animation.h"
#include "Kit/Controls/AbstractButton.h"
#include "Kit/Controls/ButtonStyle.h"

#include <optional>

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

    // A symbol beside the text, before it or after it, centred with it as one label.
    struct LabelSymbol {
        QString name;
        bool trailing = false;
        qreal pointSize = 13;
        bool operator==(const LabelSymbol&) const = default;
    };
    void setSymbol(std::optional<LabelSymbol> symbol);
    const std::optional<LabelSymbol>& symbol() const { return m_symbol; }
    // A text colour in place of the variant's own (a muted ghost link).
    void setForeground(std::optional<Color> color);
    static constexpr qreal kSymbolSpacing = 8;

    // How far the pressed look has come: 0 released, 1 pressed (a spring may pass 1 briefly).
    qreal pressedAmount() const { return m_pressed.value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void onStateChanged(State was) override;
    QPainterPath hitShape() const override;

private:
    qreal labelWidth() const;

    CorvaneVPNButtonStyle m_style;
    Animation m_pressed;
    std::optional<LabelSymbol> m_symbol;
    std::optional<Color> m_foreground;
};

} // namespace corvane
