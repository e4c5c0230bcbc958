#pragma once

#include "Type/Radius.h"

namespace corvane {

// Metrics of the composition layer's rows and sections.
struct ComposeStyle {
    // Rows of a list section and selectable rows.
    static constexpr int kRowHorizontalInset = 20;
    static constexpr int kRowVerticalInset = 14;
    static constexpr int kRowSpacing = 12;
    static constexpr int kRowTitleSpacing = 3;
    static constexpr int kRowMinimumGap = 12;
    static constexpr qreal kRowSymbolSize = 13;
    // A list section: header, then the card.
    static constexpr int kSectionSpacing = 12;
    static constexpr Corvane::Radius::CardPreset kSectionCard = Corvane::Radius::listCard;
    // A labelled section: its rows stack in a column of fixed width beside the caption.
    static constexpr int kLabelledColumnWidth = 380;
    static constexpr int kLabelledRowSpacing = 8;
    // The loading, empty and error states.
    static constexpr int kStateSpacing = 12;
    static constexpr int kStateInset = 24;
    static constexpr qreal kSpinnerSize = 20;
    static constexpr qreal kSpinnerWidth = 2;
    static constexpr qreal kRetryHeight = 32;
};

} // namespace corvane
