#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;

namespace corvane {

// Buttons side by side from the leading edge, or one above the other, each at its own width, where
// the column is too narrow for them side by side (a long busy label in the smallest window).
class ButtonRow : public QWidget {
    Q_OBJECT
public:
    ButtonRow(int spacing, int stackedSpacing, QWidget* parent = nullptr);

    void addButton(QWidget* button);
    bool isStacked() const;

    // As narrow as the widest button: the row gives way by stacking.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The width the shown buttons need side by side.
    int rowWidth() const;
    void arrange();

    int m_spacing;
    int m_stackedSpacing;
    QBoxLayout* m_layout;
    QList<QWidget*> m_buttons;
};

} // namespace corvane
