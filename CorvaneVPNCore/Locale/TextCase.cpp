/*
 * Title-cases text through ICU and cuts text into grapheme clusters through Qt.
 */
#include "Locale/TextCase.h"

#include "Locale/IcuBridge.h"

#include <QTextBoundaryFinder>

namespace corvane::locale {

QString capitalizedWords(QStringView text) {
    icu::UnicodeString icuText = detail::toIcu(text);
    // ICU's word-break iterator for the root locale decides where words start.
    icuText.toTitle(nullptr, icu::Locale::getRoot());
    return detail::fromIcu(icuText);
}

// The views point into the caller's text and are valid only as long as it is. Empty text gives an
// empty list, so check before taking the first.
QList<QStringView> userCharacters(QStringView text) {
    QList<QStringView> out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start)
            out.append(text.sliced(start, end - start));
        start = end;
    }
    return out;
}

} // namespace corvane::locale
