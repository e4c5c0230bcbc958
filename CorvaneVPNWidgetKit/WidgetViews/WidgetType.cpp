/*
 * Builds the widget text styles from the system's general font, varying only size, weight and
 * colour through one helper.
 */
#include "WidgetViews/WidgetType.h"

#include <QFontDatabase>

namespace corvane {

namespace {

// The size is in whole pixels, so it does not follow the point size of the system font. The font
// is queried on each call, so styles made after a system font change use the new one.
TextStyle system(qreal size, Font::Weight weight, Color color) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(qRound(size));
    font.setWeight(QFont::Weight(Font::weightNumber(weight)));
    return TextStyle::of(font, color);
}

} // namespace

TextStyle WidgetType::headline(Color color) {
    return system(15, Font::Weight::semibold, color);
}

TextStyle WidgetType::subheadline(Color color, Font::Weight weight) {
    return system(13, weight, color);
}

TextStyle WidgetType::footnote(Color color, Font::Weight weight) {
    return system(12, weight, color);
}

TextStyle WidgetType::caption(Color color, Font::Weight weight) {
    return system(11, weight, color);
}

TextStyle WidgetType::caption2(Color color, Font::Weight weight) {
    return system(10, weight, color);
}

} // namespace corvane
