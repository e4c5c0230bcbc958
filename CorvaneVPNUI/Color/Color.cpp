/*
 * Turns a stored pair into a QColor by splitting the chosen number into bytes: 0xC4553F gives 196,
 * 85, 63.
 */
#include "Color/Color.h"

#include "Color/AppliedAppearance.h"

namespace corvane {

QColor Color::resolve(ColorScheme scheme) const {
    const quint32 n = scheme == ColorScheme::dark ? m_dark : m_light;
    return QColor::fromRgb(int((n >> 16) & 0xFF), int((n >> 8) & 0xFF), int(n & 0xFF));
}

QColor Color::resolved() const {
    return resolve(AppliedAppearance::shared().scheme());
}

} // namespace corvane
