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

TextStyle rowValue() {
    return TextStyle::corvane(15, Weight::medium, P::foreground);
}

TextStyle rowDetail() {
    return TextStyle::corvane(13, Weight::regular, P::mutedForeground);
}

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

} // namespace corvane::CorvaneType
