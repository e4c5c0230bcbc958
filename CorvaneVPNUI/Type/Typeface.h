#pragma once

#include "Type/Font.h"

#include <QFont>
#include <QString>

// The two brand families and the rules that turn a size and a weight into a sans font.
namespace corvane::Corvane::Typeface {

// Family names.
QString sans();
QString mono();

// The variation axes of the sans family for a size and weight: the optical size follows the size
// within 14...32, the weight is the weight's number within 100...900.
struct Variation {
    qreal opticalSize;
    int weight;
    friend bool operator==(const Variation&, const Variation&) = default;
};
Variation sansVariation(qreal size, Font::Weight weight);

// The sans font at the size. Qt 6.4 cannot set a font's variation axes: the weight picks the named
// instance of that weight (the family has one for every hundred) and the optical size is not
// applied, so text draws with the family's default optical size.
QFont sans(qreal size, Font::Weight weight);

// Letter spacing in points for sans text of the size: slightly open below about 12 points,
// increasingly tight above.
qreal tracking(qreal size);

} // namespace corvane::Corvane::Typeface
