#pragma once

#include "Color/Color.h"

#include <QFont>

#include <optional>

namespace corvane {

// The look of every labelled button: a variant and a height that the page chooses, from which the
// corner radius, the text size, the side insets and the colours follow.
struct CorvaneVPNButtonStyle {
    enum class Variant { primary, cta, outline, secondary, ghost, destructive, success };

    Variant variant = Variant::primary;
    // The button's minimum height in points (30, 32, 34, 36, 40 or 44 on the pages).
    qreal height = 36;

    // Heights from this up take the larger text and insets.
    static constexpr qreal kTallFrom = 40;
    static constexpr qreal kMaxRadius = 24;
    static constexpr qreal kBorderWidth = 1;
    static constexpr qreal kPressedOpacity = 0.85;
    static constexpr qreal kPressedScale = 0.98;

    qreal cornerRadius() const;
    qreal fontSize() const;
    qreal sideInset() const;
    QFont font() const;

    // A colour of the look; absent where nothing is drawn (a clear fill or border).
    struct Paint {
        Color color;
        qreal opacity = 1;
        friend bool operator==(const Paint&, const Paint&) = default;
    };
    struct Colors {
        Color foreground;
        std::optional<Paint> fill;
        std::optional<Paint> border;
        friend bool operator==(const Colors&, const Colors&) = default;
    };
    // Only primary and call-to-action buttons look different when disabled.
    Colors colors(bool enabled) const;

    friend bool operator==(const CorvaneVPNButtonStyle&, const CorvaneVPNButtonStyle&) = default;
};

QList<CorvaneVPNButtonStyle::Variant> allButtonVariants();

} // namespace corvane
