#pragma once

#include "Color/ColorScheme.h"

#include <QColor>
#include <QtGlobal>

namespace corvane {

// An sRGB colour of opacity 1 made from 0xRRGGBB numbers (the top byte is ignored): either fixed,
// or a light/dark pair of which the applied appearance picks one each time the colour is resolved.
// It keeps only its two numbers, so it can be stored anywhere and resolved on any thread.
class Color {
public:
    constexpr explicit Color(quint32 hex) : Color(hex, hex) {}
    constexpr Color(quint32 light, quint32 dark) : m_light(light & 0xFFFFFF), m_dark(dark & 0xFFFFFF) {}

    constexpr quint32 light() const { return m_light; }
    constexpr quint32 dark() const { return m_dark; }

    QColor resolve(ColorScheme scheme) const;
    // Under the appearance applied to the application now; for drawing.
    QColor resolved() const;
    // Fixed to the value it takes in the dark scheme; no longer follows the appearance.
    constexpr Color darkVariant() const { return Color(m_dark); }

    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    quint32 m_light;
    quint32 m_dark;
};

} // namespace corvane
