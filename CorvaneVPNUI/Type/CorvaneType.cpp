/*
 * Defines each named text style as one call that fixes its family, size and weight, and nearly
 * always its colour. The functions keep no state and return by value. Colours are passed as the
 * palette's light/dark pairs, not resolved here. Several roles have equal values on purpose of
 * role, not of look, so an edit to one leaves its twins as they were. The sizes are literals:
 * changing a scale constant such as body or footnote in the header does not move them.
 */
#include "Type/CorvaneType.h"

namespace corvane::CorvaneType {

namespace P = Corvane::Palette;
using Weight = Font::Weight;

TextStyle rowTitle() {
    return TextStyle::corvane(15, Weight::semibold, P::foreground);
}

TextStyle rowText() {
    return TextStyle::corvane(15, Weight::regular, P::foreground);
}

// Shares size and weight with secondaryValue(), which differs only in its muted colour; change
// both to keep values in a row aligned in look.
TextStyle rowValue() {
    return TextStyle::corvane(15, Weight::medium, P::foreground);
}

TextStyle rowDetail() {
    return TextStyle::corvane(13, Weight::regular, P::mutedForeground);
}

// Has the same values as keyValue(), toggleLabel(), quietLink() and listLine(); a change meant for
// all plain 13-point text has to be made in all five.
TextStyle message() {
    return TextStyle::corvane(13, Weight::regular, P::foreground);
}

TextStyle textAction() {
    return TextStyle::corvane(13, Weight::semibold, P::foreground);
}

TextStyle notice() {
    return TextStyle::corvane(14, Weight::regular, P::fgSoft);
}

TextStyle control() {
    return TextStyle::corvane(14, Weight::medium, P::fgSoft);
}

TextStyle sectionCaption() {
    return TextStyle::corvane(12, Weight::medium, P::mutedForeground).tracking(0.3).upper();
}

TextStyle sectionSummary() {
    return TextStyle::corvane(14, Weight::regular, P::fgSoft);
}

TextStyle caption() {
    return TextStyle::corvane(12, Weight::regular, P::mutedForeground);
}

TextStyle field() {
    return TextStyle::corvane(15, Weight::regular, P::foreground);
}

TextStyle fieldLabel() {
    return TextStyle::corvane(13, Weight::medium, P::fgSoft);
}

TextStyle keyValue() {
    return TextStyle::corvane(13, Weight::regular, P::foreground);
}

TextStyle toggleLabel() {
    return TextStyle::corvane(13, Weight::regular, P::foreground);
}

TextStyle wordmark() {
    return TextStyle::display(22, Weight::semibold, P::foreground);
}

TextStyle panelWordmark() {
    return TextStyle::display(24, Weight::semibold, P::foreground);
}

// The negative spacing pulls the letters together: -1.12 is -0.035 times the size of 32. At 24
// points the same proportion would be -0.84, so the two numbers belong together.
TextStyle panelTagline() {
    return TextStyle::display(32, Weight::semibold, P::foreground).tracking(-1.12);
}

// Equal to wordmark() today, yet set separately, so the page headline can change without touching
// the sidebar.
TextStyle headline() {
    return TextStyle::display(22, Weight::semibold, P::foreground);
}

TextStyle productName() {
    return TextStyle::corvane(20, Weight::semibold, P::foreground);
}

TextStyle sheetTitle() {
    return TextStyle::corvane(17, Weight::semibold, P::foreground);
}

TextStyle planName() {
    return TextStyle::corvane(18, Weight::semibold, P::foreground);
}

// Same size and weight as largeFigure(), but in the corvane family where that one uses display.
TextStyle price() {
    return TextStyle::corvane(26, Weight::semibold, P::foreground);
}

TextStyle largeFigure() {
    return TextStyle::display(26, Weight::semibold, P::foreground);
}

TextStyle statFigure() {
    return TextStyle::display(17, Weight::semibold, P::foreground);
}

TextStyle featuredTitle() {
    return TextStyle::corvane(16, Weight::semibold, P::foreground);
}

TextStyle itemTitle() {
    return TextStyle::corvane(14, Weight::medium, P::foreground);
}

TextStyle itemText() {
    return TextStyle::corvane(14, Weight::regular, P::foreground);
}

TextStyle compactTitle() {
    return TextStyle::corvane(14, Weight::semibold, P::foreground);
}

TextStyle lead() {
    return TextStyle::corvane(14, Weight::regular, P::mutedForeground);
}

TextStyle onboardingText() {
    return TextStyle::corvane(16, Weight::regular, P::mutedForeground);
}

TextStyle smallTitle() {
    return TextStyle::corvane(13, Weight::semibold, P::foreground);
}

TextStyle compactValue() {
    return TextStyle::corvane(13, Weight::medium, P::foreground);
}

TextStyle cardText() {
    return TextStyle::corvane(13, Weight::regular, P::fgSoft);
}

// The one style drawn in fgFaint, a step weaker than the muted colour of caption(), which has the
// same size and weight.
TextStyle finePrint() {
    return TextStyle::corvane(12, Weight::regular, P::fgFaint);
}

TextStyle smallCaption() {
    return TextStyle::corvane(11, Weight::regular, P::mutedForeground);
}

// Passes no colour, unlike every other style here, so it takes whatever TextStyle::corvane
// defaults to; a change of that default shows here first.
TextStyle tabLabel() {
    return TextStyle::corvane(11, Weight::medium);
}

TextStyle badge() {
    return TextStyle::corvane(12, Weight::semibold, P::foreground);
}

// The size applies to a dot set as text, which is why it lies far below the 11 points of the
// smallest readable styles.
TextStyle statusDot() {
    return TextStyle::corvane(7, Weight::regular, P::foreground);
}

// Matches message() except for the colour, so an error replacing a message of one line keeps its
// size and weight.
TextStyle errorLine() {
    return TextStyle::corvane(13, Weight::regular, P::destructive);
}

TextStyle formError() {
    return TextStyle::corvane(14, Weight::regular, P::destructive);
}

TextStyle link() {
    return TextStyle::corvane(13, Weight::medium, P::foreground);
}

TextStyle quietLink() {
    return TextStyle::corvane(13, Weight::regular, P::foreground);
}

TextStyle smallLink() {
    return TextStyle::corvane(12, Weight::regular, P::foreground);
}

TextStyle smallAction() {
    return TextStyle::corvane(12, Weight::medium, P::foreground);
}

TextStyle headerAction() {
    return TextStyle::corvane(14, Weight::semibold, P::foreground);
}

// Differs from control() only in colour: foreground here, the softer fgSoft there.
TextStyle fieldAction() {
    return TextStyle::corvane(14, Weight::medium, P::foreground);
}

TextStyle formLink() {
    return TextStyle::corvane(14, Weight::regular, P::foreground);
}

TextStyle optionTitle() {
    return TextStyle::corvane(15, Weight::medium, P::foreground);
}

TextStyle countBadge() {
    return TextStyle::corvane(11, Weight::semibold, P::foreground);
}

TextStyle tag() {
    return TextStyle::corvane(12, Weight::medium, P::foreground);
}

TextStyle formLead() {
    return TextStyle::corvane(15, Weight::regular, P::mutedForeground);
}

TextStyle formLabel() {
    return TextStyle::corvane(14, Weight::medium, P::foreground);
}

TextStyle formField() {
    return TextStyle::corvane(14, Weight::regular, P::foreground);
}

TextStyle codeDigit() {
    return TextStyle::corvane(18, Weight::medium, P::foreground);
}

TextStyle listLine() {
    return TextStyle::corvane(13, Weight::regular, P::foreground);
}

// The weight stays medium as in rowValue(); only the muted colour makes it yield to its key.
TextStyle secondaryValue() {
    return TextStyle::corvane(15, Weight::medium, P::mutedForeground);
}

} // namespace corvane::CorvaneType
