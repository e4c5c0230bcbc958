/*
 * Colours a line edit through its palette, once when called and again after each scheme change.
 */
#include "Kit/Compose/EditColours.h"

#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"

#include <QLineEdit>

namespace corvane {

namespace {

namespace P = Corvane::Palette;

void applyEditColours(QLineEdit* edit) {
    // Starting from the edit's own palette keeps the roles that are not set below.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, P::foreground.resolved());
    palette.setColor(QPalette::PlaceholderText, P::fgFaint.resolved());
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Highlight, P::blueTint.resolved());
    palette.setColor(QPalette::HighlightedText, P::foreground.resolved());
    edit->setPalette(palette);
}

} // namespace

void followBrandEditColours(QLineEdit* edit) {
    applyEditColours(edit);
    // The edit is the connection's context, so destroying it also drops the lambda holding its
    // pointer.
    QObject::connect(&AppliedAppearance::shared(), &AppliedAppearance::schemeChanged, edit,
                     [edit] { applyEditColours(edit); });
}

} // namespace corvane
