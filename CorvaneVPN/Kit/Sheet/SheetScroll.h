#pragma once

#include "Kit/Primitives/Scroll.h"

namespace corvane {

// The scrolling part of a sheet's content: the page scroller, asking for its content's full
// height (at a width, where the content wraps), so that a sheet sized to its content shows all of
// it, and giving way down to nothing where the window is too small, when it scrolls.
class SheetScroll : public CorvaneVPNScroll {
    Q_OBJECT
public:
    explicit SheetScroll(QWidget* content = nullptr, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
};

} // namespace corvane
