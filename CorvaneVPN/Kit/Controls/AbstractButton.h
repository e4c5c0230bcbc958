#pragma once

#include <QAbstractButton>
#include <QFlags>
#include <QPainterPath>

namespace corvane {

// The base of every hand-painted clickable element: it tracks hover, pressed and disabled states
// and reports their changes, and it is hit only inside its shape. Clicks, keyboard activation and
// "a disabled button does not act" come from QAbstractButton. While it has focus from the keyboard
// it shows the focus ring over whatever the subclass paints. Its accessible role is a button (a
// check box when checkable); its accessible name is its text unless it is given one.
class AbstractButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class StateFlag { hovered = 0x1, pressed = 0x2, disabled = 0x4 };
    Q_DECLARE_FLAGS(State, StateFlag)

    // Interactive elements are found by name, so each one is given one.
    explicit AbstractButton(const QString& objectName, QWidget* parent = nullptr);

    State state() const;
    bool isHovered() const { return m_hovered; }
    // Whether the focus ring shows now.
    bool showsFocusRing() const { return hasFocus() && m_keyboardFocus; }

protected:
    // Called after any change of the state, with the state before it.
    virtual void onStateChanged(State was);
    // The clickable shape in widget coordinates; the whole rectangle unless a subclass says less.
    virtual QPainterPath hitShape() const;
    // The outline the focus ring follows; the hit shape unless a subclass draws a different edge.
    virtual QPainterPath focusShape() const { return hitShape(); }

    bool hitButton(const QPoint& position) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setHovered(bool hovered);
    void noteState();

    bool m_hovered = false;
    bool m_keyboardFocus = false;
    State m_lastState;
};

} // namespace corvane

Q_DECLARE_OPERATORS_FOR_FLAGS(corvane::AbstractButton::State)
