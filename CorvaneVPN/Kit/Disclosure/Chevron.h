#pragma once

#include "Color/Color.h"
#include "Kit/Animation/Animation.h"
#include "Kit/Symbols/Symbol.h"

#include <QWidget>

namespace corvane {

// The "chevron.down" symbol that turns to point up while what it controls is open; the turn moves
// with the page's ease-out.
class Chevron : public QWidget {
    Q_OBJECT
public:
    Chevron(SymbolStyle style, Color color, bool up, QWidget* parent = nullptr);

    void setUp(bool up);
    // Turned that far at once (0 down, 1 up), for a row painted by a list that moves it itself.
    void setTurn(qreal turn);
    bool isUp() const { return m_up; }
    // Degrees turned now: 0 down, 180 up.
    qreal rotation() const { return 180 * m_turn.value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SymbolStyle m_style;
    Color m_color;
    bool m_up;
    Animation m_turn;
};

} // namespace corvane
