#pragma once

#include "Color/Color.h"
#include "Color/Palette.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"

#include <QFont>

class QLabel;
class QWidget;

// The text styles views apply. Each one sets a widget's font (letter spacing included) and, where
// it has one, its text colour; `font()` gives the same font for text painted by hand.
namespace corvane {

// A font of one of the brand families at a size and weight.
struct ScaledFont {
    enum class Family { sans, display, mono, symbol };

    Family family;
    qreal size;
    Font::Weight weight;

    // sans and display: the sans font with the size's tracking; mono: the monospaced font;
    // symbol: the system font. The last two have no letter spacing.
    QFont font() const;
    void apply(QWidget* widget) const;
};

void corvaneFont(QWidget* widget, qreal size, Font::Weight weight);
void corvaneDisplayFont(QWidget* widget, qreal size, Font::Weight weight);
void corvaneMonoFont(QWidget* widget, qreal size, Font::Weight weight);
void corvaneSymbol(QWidget* widget, qreal size, Font::Weight weight);

// An upper-case label in the monospaced family: 11 points, regular, 1.1 points of letter spacing.
struct MonoLabel {
    Color color = Corvane::Palette::mutedForeground;

    QFont font() const;
    void apply(QWidget* widget) const;
};

void monoLabel(QWidget* widget, Color color);

// A page or sheet title: the sans family, semibold, with the size's tracking, in the foreground
// colour. It wraps within the width it gets and always takes the height all its lines need.
struct DisplayTitle {
    qreal size = CorvaneType::title;

    QFont font() const;
    void apply(QLabel* label) const;
};

void displayTitle(QLabel* label, qreal size);

} // namespace corvane
