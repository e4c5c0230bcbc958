/*
 * Builds each text role afresh on every call, from a font and, in all but one case, a palette
 * colour. The monospaced roles get their font from mono(), which registers the face they need, so
 * no set-up has to run before them. The others start from the application's or the desktop's font
 * and replace its size.
 */
#include "Kit/Look/LookType.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"

#include <QApplication>
#include <QFontDatabase>

namespace corvane::Look {

namespace P = Corvane::Palette;

TextStyle address() {
    return TextStyle::of(mono(12), P::mutedForeground);
}

TextStyle figure() {
    return TextStyle::of(mono(13), P::fgSoft);
}

TextStyle number() {
    return TextStyle::of(mono(13), P::foreground);
}

TextStyle code() {
    return TextStyle::of(mono(22), P::foreground);
}

TextStyle codeField() {
    return TextStyle::of(mono(14), P::foreground);
}

TextStyle codeEntry() {
    return TextStyle::of(mono(15), P::foreground);
}

TextStyle secretKey() {
    return TextStyle::of(mono(14), P::foreground);
}

TextStyle recoveryCode() {
    return TextStyle::of(mono(15), P::foreground);
}

TextStyle menuInitials() {
    // Read on each call, so a changed application font shows in the next style built; no colour is
    // passed here.
    QFont font = QApplication::font();
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    return TextStyle::of(font);
}

namespace {
TextStyle desktopText(QFontDatabase::SystemFont which, int pixels, Color color) {
    QFont font = QFontDatabase::systemFont(which);
    // A pixel size replaces whatever size the desktop chose, while family and weight stay the
    // desktop's.
    font.setPixelSize(pixels);
    return TextStyle::of(font, color);
}
} // namespace

TextStyle licenceName() {
    return desktopText(QFontDatabase::GeneralFont, 13, P::foreground);
}

TextStyle licenceSummary() {
    return desktopText(QFontDatabase::GeneralFont, 11, P::mutedForeground);
}

TextStyle licenceText() {
    return desktopText(QFontDatabase::FixedFont, 11, P::foreground);
}

} // namespace corvane::Look
