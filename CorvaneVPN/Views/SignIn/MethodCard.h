#pragma once

#include "Kit/Controls/AbstractButton.h"

#include "Models/SignIn/SecondFactor.h"

namespace corvane {

class Text;

// A clickable card offering one second-factor method: its tile, title and subtitle and a chevron.
// Its fill deepens while the pointer is over it.
class MethodCard : public AbstractButton {
    Q_OBJECT
public:
    MethodCard(SecondFactorMethod method, QWidget* parent = nullptr);

    SecondFactorMethod method() const { return m_method; }
    Text* title() const { return m_title; }
    Text* subtitle() const { return m_subtitle; }

    static constexpr int kSpacing = 16;
    static constexpr int kTextSpacing = 2;
    static constexpr int kPadding = 16;
    static constexpr qreal kTile = 36;
    static constexpr qreal kRadius = 12;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void onStateChanged(State was) override;

private:
    SecondFactorMethod m_method;
    Text* m_title;
    Text* m_subtitle;
};

} // namespace corvane
