#include "Kit/Sheet/SheetGeometry.h"

#include <algorithm>
#include <cmath>

namespace corvane {

using Style = BottomSheetStyle;

QRect bottomSheetPanelRect(QSize area, bool fitsContent, int contentIdealHeight, int contentWidth) {
    const int room = std::max(0, area.height() - Style::kTopGap);
    const int height = std::min(room, fitsContent ? std::max(0, contentIdealHeight) : Style::kMaxFixedHeight);
    const int width = std::max(
        0, std::min(std::max(Style::kMaxWidth, contentWidth), area.width() - 2 * Style::kSideMargin));
    return {(area.width() - width) / 2, area.height() - height, width, height};
}

QRect bottomSheetPanelAt(QRect panel, QSize area, qreal amount) {
    // The hidden panel sits just below the bottom edge; a spring may carry it past its place.
    const int travel = area.height() - panel.top();
    panel.moveTop(panel.top() + int(std::lround((1 - amount) * travel)));
    return panel;
}

} // namespace corvane
