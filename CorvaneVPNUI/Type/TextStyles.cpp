#include "Type/TextStyles.h"

#include "Color/ForegroundColor.h"
#include "Type/Typeface.h"

#include <QFontDatabase>
#include <QLabel>
#include <QWidget>

namespace corvane {

namespace {

QFont withSpacing(QFont font, qreal spacing) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

QFont systemFont(qreal size, Font::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(QFont::Weight(Font::weightNumber(weight)));
    return font;
}

} // namespace

QFont ScaledFont::font() const {
    switch (family) {
    case Family::sans:
    case Family::display:
        return withSpacing(Corvane::Typeface::sans(size, weight), Corvane::Typeface::tracking(size));
    case Family::mono:
        return withSpacing(Font::corvaneMono(size, weight), 0);
    case Family::symbol:
        return withSpacing(systemFont(size, weight), 0);
    }
    return {};
}

void ScaledFont::apply(QWidget* widget) const {
    widget->setFont(font());
}

void corvaneFont(QWidget* widget, qreal size, Font::Weight weight) {
    ScaledFont{ScaledFont::Family::sans, size, weight}.apply(widget);
}

void corvaneDisplayFont(QWidget* widget, qreal size, Font::Weight weight) {
    ScaledFont{ScaledFont::Family::display, size, weight}.apply(widget);
}

void corvaneMonoFont(QWidget* widget, qreal size, Font::Weight weight) {
    ScaledFont{ScaledFont::Family::mono, size, weight}.apply(widget);
}

void corvaneSymbol(QWidget* widget, qreal size, Font::Weight weight) {
    ScaledFont{ScaledFont::Family::symbol, size, weight}.apply(widget);
}

QFont MonoLabel::font() const {
    QFont font = withSpacing(Font::corvaneMono(CorvaneType::label, Font::Weight::regular), 1.1);
    font.setCapitalization(QFont::AllUppercase);
    return font;
}

void MonoLabel::apply(QWidget* widget) const {
    widget->setFont(font());
    setForegroundColor(widget, color);
}

void monoLabel(QWidget* widget, Color color) {
    MonoLabel{color}.apply(widget);
}

QFont DisplayTitle::font() const {
    return withSpacing(Corvane::Typeface::sans(size, Font::Weight::semibold),
                       Corvane::Typeface::tracking(size));
}

void DisplayTitle::apply(QLabel* label) const {
    label->setFont(font());
    setForegroundColor(label, Corvane::Palette::foreground);
    label->setWordWrap(true);
    QSizePolicy policy = label->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    policy.setVerticalPolicy(QSizePolicy::Minimum);
    label->setSizePolicy(policy);
}

void displayTitle(QLabel* label, qreal size) {
    DisplayTitle{size}.apply(label);
}

} // namespace corvane
