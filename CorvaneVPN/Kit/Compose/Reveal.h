#pragma once

#include "Kit/Animation/Animation.h"

#include <QPointer>
#include <QWidget>

namespace corvane {

class BoolState;

// Shows or hides its content by a Boolean: opening grows it from nothing to the content's height
// and closing shrinks it back, with the page's ease-out, the content clipped meanwhile. Fully
// closed it is hidden, so it takes no space (nor spacing) in a stack and its content takes no
// focus. Without animations it switches at once.
class Reveal : public QWidget {
    Q_OBJECT
public:
    // Follows `shown` when given (it may outlive neither); otherwise setShown drives it.
    explicit Reveal(QWidget* content, BoolState* shown = nullptr, QWidget* parent = nullptr);

    void setShown(bool shown);
    // The curve opening and closing move along (the page's ease-out unless set).
    void setCurve(Curve curve) { m_curve = std::move(curve); }
    // Also moves the content down from the top edge and fades it in while opening, and back out
    // the same way while closing.
    void setSlidesIn(bool slides);
    bool isShown() const { return m_shown; }
    // 0 closed, 1 open, between while it moves.
    qreal openAmount() const { return m_amount.value(); }
    QWidget* content() const { return m_content; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int contentHeight(int width) const;
    void onAmount(qreal amount);
    void placeContent();

    QPointer<QWidget> m_content;
    bool m_shown = false;
    bool m_slides = false;
    Curve m_curve = Curves::pageEaseOut();
    Animation m_amount;
};

} // namespace corvane
