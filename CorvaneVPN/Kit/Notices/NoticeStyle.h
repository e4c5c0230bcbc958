#pragma once

#include "Kit/Paint/Shadow.h"
#include "Kit/Status/StatusPill.h"
#include "Type/Radius.h"

namespace corvane {

// The colours of a banner or snackbar in a tone: the same families as the status pills.
using NoticeToneColors = StatusPill::ToneColors;
inline NoticeToneColors noticeColors(StatusPill::Tone tone) {
    return StatusPill::colors(tone);
}

// Metrics of the full-width notice banner.
struct NoticeBannerStyle {
    static constexpr int kSpacing = 10;
    static constexpr qreal kDotSize = 7;
    static constexpr int kMinimumGap = 12;
    static constexpr int kHorizontalInset = 14;
    static constexpr int kVerticalInset = 10;
    static constexpr qreal kRadius = Corvane::Radius::card;
    static constexpr qreal kFillOpacity = 0.6;
    static constexpr qreal kBorderOpacity = 0.25;
    // Outside the border: left, right and top; nothing below.
    static constexpr int kSideMargin = 16;
    static constexpr int kTopMargin = 10;
    static constexpr int kMaxLines = 2;
};

// Metrics of the floating snackbar.
struct SnackbarStyle {
    static constexpr int kSpacing = 12;
    static constexpr qreal kIconSize = 14;
    static constexpr int kMinimumGap = 8;
    static constexpr int kLeadingInset = 18;
    static constexpr int kTrailingInset = 14;
    static constexpr int kVerticalInset = 12;
    static constexpr int kMaxWidth = 540;
    static constexpr qreal kRadius = Corvane::Radius::card;
    static constexpr int kSeparatorWidth = 1;
    static constexpr int kSeparatorHeight = 16;
    static constexpr qreal kCloseSymbolSize = 11;
    static constexpr int kCloseSide = 20;
    static constexpr int kMaxLines = 2;
    static constexpr Shadow kShadow{0.18, 16, {0, 6}};
};

} // namespace corvane
