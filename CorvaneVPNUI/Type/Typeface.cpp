/*
 * Holds the family names and the size and weight rules for sans fonts.
 */
#include "Type/Typeface.h"

#include <algorithm>
#include <cmath>

namespace corvane::Corvane::Typeface {

QString sans() {
    return QStringLiteral("Inter Variable");
}

QString mono() {
    return QStringLiteral("Space Mono");
}

Variation sansVariation(qreal size, Font::Weight weight) {
    // A size of 40 gives an optical size of 32; sans() uses only the weight.
    return {std::clamp<qreal>(size, 14, 32), std::clamp(Font::weightNumber(weight), 100, 900)};
}

QFont sans(qreal size, Font::Weight weight) {
    QFont font(sans());
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(QFont::Weight(sansVariation(size, weight).weight));
    return font;
}

qreal tracking(qreal size) {
    // Size 11 gives about +0.05, size 22 about -0.40.
    return (std::exp(-0.1745 * size) * 0.185 - 0.0223) * size;
}

} // namespace corvane::Corvane::Typeface
