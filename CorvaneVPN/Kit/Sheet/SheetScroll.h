#pragma once

#include "Kit/Primitives/Scroll.h"

namespace corvane {

// The scrolling part of a sheet's content: the page scroller, asking for its content's full
// height at its own width (where the content wraps), so that a sheet sized to its content shows
// all of it, and giving way down to nothing where the window is too small, when it scrolls.
//
// It asks through its size hint, not a height for width: a layout reads the height for width of a
// widget with a layout from that layout (the scroll view, which has none), and holds such a height
// as the least the widget may have, which would squeeze the sheet's title in a small window.
class SheetScroll : public CorvaneVPNScroll {
    Q_OBJECT
public:
    explicit SheetScroll(QWidget* content = nullptr, QWidget* parent = nullptr);

    // In a still picture, the whole content however tall, as the page scroller shows it.
    void setWholeInPictures(bool whole);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_wholeInPictures = false;
};

} // namespace corvane
