#include "Locale/TextComparison.h"

#include <QCollator>
#include <QLocale>

#include <optional>

namespace corvane::locale {

int localizedCompare(QStringView a, QStringView b) {
    // A collator is costly to build and not safe to share between threads: one per thread, rebuilt
    // when the default locale changes.
    thread_local std::optional<QCollator> collator;
    const QLocale current;
    if (!collator || collator->locale() != current)
        collator.emplace(current);
    return collator->compare(a, b);
}

} // namespace corvane::locale
