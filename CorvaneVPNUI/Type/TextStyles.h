#pragma once

#include "Color/Color.h"
#include "Color/Palette.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

#include <QFont>

class QLabel;
class QWidget;

// The two text styles with rules of their own beyond a font and a colour.
namespace corvane {

// An upper-case label in the monospaced family: 11 points, regular, 1.1 points of letter spacing.
struct MonoLabel {
    Color color = Corvane::Palette::mutedForeground;

    TextStyle style() const;
    QFont font() const;
    void apply(QWidget* widget) const;
};

void monoLabel(QWidget* widget, Color color);

// A page or sheet title: the sans family, semibold, with the size's tracking, in the foreground
// colour. It wraps within the width it gets and always takes the height all its lines need.
struct DisplayTitle {
    qreal size = CorvaneType::title;

    TextStyle style() const;
    QFont font() const;
    void apply(QLabel* label) const;
};

void displayTitle(QLabel* label, qreal size);

} // namespace corvane
