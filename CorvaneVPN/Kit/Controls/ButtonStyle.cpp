/*
 * Derives a labelled button's measures, font and colours from its variant and height alone. They
 * are computed on each call and never stored, so changing either field leaves nothing stale.
 */
#include "Kit/Controls/ButtonStyle.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"
#include "Type/Font.h"

#include <QList>

#include <algorithm>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

qreal CorvaneVPNButtonStyle::cornerRadius() const {
    // Half the height gives round ends until the cap applies: 36 gives 18, 44 gives 22, and from
    // 48 up the radius stays 24.
    return std::min(height / 2, kMaxRadius);
}

qreal CorvaneVPNButtonStyle::fontSize() const {
    return height >= kTallFrom ? 15 : 14;
}

qreal CorvaneVPNButtonStyle::sideInset() const {
    return height >= kTallFrom ? 18 : 14;
}

QFont CorvaneVPNButtonStyle::font() const {
    return Font::corvane(fontSize(), Font::Weight::semibold);
}

CorvaneVPNButtonStyle::Colors CorvaneVPNButtonStyle::colors(bool enabled) const {
    switch (variant) {
    case Variant::primary:
        return enabled ? Colors{P::onPrimary, Paint{P::foreground}, std::nullopt}
                       : Colors{P::outline, Paint{P::disabledFill}, std::nullopt};
    case Variant::cta:
        return enabled ? Colors{Look::pureWhite, Paint{P::cta}, std::nullopt}
                       : Colors{P::outline, Paint{P::disabledFill}, std::nullopt};
    case Variant::outline:
        return {P::foreground, Paint{Look::cardFill}, Paint{P::lineStrong}};
    case Variant::secondary:
        return {P::foreground, Paint{Look::softFill}, std::nullopt};
    case Variant::ghost:
        return {P::foreground, std::nullopt, std::nullopt};
    case Variant::destructive:
        return {P::coralText, std::nullopt, Paint{P::coral, 0.5}};
    case Variant::success:
        return {P::greenText, Paint{P::greenTint}, Paint{P::green}};
    }
    // Reached only by a value outside the enumeration, which then gets the ghost look.
    return {P::foreground, std::nullopt, std::nullopt};
}

// Kept by hand: a variant added to the enumeration has to be added here too, or callers that go
// through this list miss it.
QList<Variant> allButtonVariants() {
    return {Variant::primary, Variant::cta,         Variant::outline, Variant::secondary,
            Variant::ghost,   Variant::destructive, Variant::success};
}

} // namespace corvane
