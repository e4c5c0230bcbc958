#pragma once

#include "Color/Color.h"
#include "Type/Font.h"

#include <QFont>
#include <QString>
#include <QStringList>

// The application's own look on top of the brand kit: five colours the brand palette does not
// have, each a light/dark pair, and the monospaced family of machine-like values.
namespace corvane::Look {

// Background of cards; fill of the outline button.
inline constexpr Color cardFill{0xFFFFFF, 0x161514};
// Fill of the secondary button and of boxed fields; soft backgrounds on pages.
inline constexpr Color softFill{0xF8FAFC, 0x1E1D1B};
// Track of usage bars, disc behind flags and avatars, fill of neutral notices.
inline constexpr Color trackFill{0xEFF1F3, 0x262422};
// Amber icons and borders of notices, amber status texts. Not the palette's amberText.
inline constexpr Color amberText{0x9A6500, 0xE3B341};
// Blue accent of texts and symbols on pages. Not the palette's blueText.
inline constexpr Color blueText{0x3555C8, 0x7C9BF2};
// Text on the call-to-action fill, the same in both appearances.
inline constexpr Color pureWhite{0xFFFFFF};
// Black of scrims and shadows, the same in both appearances; drawn at an opacity.
inline constexpr Color shadow{0x000000};

// The family in which pages set addresses, codes, latencies and counters.
QString monoFamily();
// "Geist Mono" at a fixed size (points) that no text-size setting scales; the face of the weight is
// registered first if it isn't yet.
QFont mono(qreal size, Font::Weight weight = Font::Weight::regular);

// The files of the monospaced family among resource files, in their order: those whose file name
// begins with "GeistMono" (case-sensitive).
QStringList monoFontFiles(const QStringList& resourceFiles);

// Among the family's files, those that serve upright text of the weight (100...900): the static face
// whose file name carries that number after its first "_" ("GeistMono_500Medium.ttf"), and every file
// that carries none (a variable font serves every weight).
QStringList monoFaceFiles(const QStringList& monoFiles, int weightNumber);

// Registers the upright faces of every weight of the monospaced family from the main bundle's
// resources for this process, in one call, but those mono() registered already: a registration makes
// Qt drop every font it had loaded. The program doesn't need it: mono() registers the face of each
// weight with its first use. A file that cannot be read leaves text in that family drawn in a
// fallback font.
void registerFonts();

} // namespace corvane::Look
