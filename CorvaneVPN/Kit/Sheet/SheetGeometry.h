#pragma once

#include "Kit/Paint/Shadow.h"
#include "Type/Radius.h"

#include <QRect>
#include <QSize>

class QWidget;

namespace corvane {

// Metrics of the bottom sheet.
struct BottomSheetStyle {
    static constexpr int kTopGap = 40;
    static constexpr int kMaxFixedHeight = 620;
    static constexpr int kMaxWidth = 696;
    static constexpr int kSideMargin = 16;
    static constexpr int kContentInset = 24;
    static constexpr qreal kGrabberWidth = 36;
    static constexpr qreal kGrabberHeight = 4;
    static constexpr int kGrabberInset = 10;
    static constexpr qreal kRadius = Corvane::Radius::sheet;
    static constexpr qreal kScrimOpacity = 0.5;
    static constexpr Shadow kShadow{0.4, 24, {0, -4}};
};

// Where the open panel sits in the area it covers: 696 wide at most, or as wide as the content asks
// where that is more (a sheet of three cards side by side), with 16 points each side, centred, its bottom on
// the area's bottom; as tall as its content or, for a fixed sheet, the smaller of the area's height less 40
// and 620. The content's ideal height includes the grabber and its padding. A sheet never leaves the area:
// content taller than the area less 40 gets that height, and its own scrolling part takes the difference, so
// that its title and actions stay in view.
QRect bottomSheetPanelRect(QSize area, bool fitsContent, int contentIdealHeight, int contentWidth = 0);

// The width a sheet's content asked for with setSheetContentSize() (0 when it didn't).
int sheetContentWidth(const QWidget* content);

// The panel moved down by the part of its height not yet shown (`amount` 0 hidden, 1 in place).
QRect bottomSheetPanelAt(QRect panel, QSize area, qreal amount);

} // namespace corvane
