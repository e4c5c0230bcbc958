#pragma once

#include "Type/Radius.h"

namespace corvane {

// Metrics of the expand toggle, the disclosure card and the expandable list.
struct DisclosureStyle {
    // The toggle: text, 6 points, a 10-point chevron.
    static constexpr int kToggleSpacing = 6;
    static constexpr qreal kToggleChevronSize = 10;
    static constexpr qreal kToggleTextSize = 13;
    // The card's header.
    static constexpr int kHeaderSpacing = 12;
    static constexpr int kTitleSpacing = 3;
    static constexpr int kHeaderMinimumGap = 12;
    static constexpr int kHeaderHorizontalInset = 20;
    static constexpr int kHeaderVerticalInset = 14;
    static constexpr qreal kHeaderChevronSize = 11;
    static constexpr int kControlSpacing = 6;
    static constexpr Corvane::Radius::CardPreset kCard = Corvane::Radius::listCard;
    // The list's column.
    static constexpr int kListSpacing = 12;
};

} // namespace corvane
