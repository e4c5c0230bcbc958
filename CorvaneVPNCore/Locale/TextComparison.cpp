#include "Locale/TextComparison.h"

#include "Locale/TextSearch.h"

#include <QCollator>
#include <QLocale>

#include <optional>

namespace corvane::locale {

namespace {

// A collator is costly to build and not safe to share between threads: one per thread, rebuilt
// when the default locale changes.
QCollator& currentCollator() {
    thread_local std::optional<QCollator> collator;
    const QLocale current;
    if (!collator || collator->locale() != current)
        collator.emplace(current);
    return *collator;
}

} // namespace

int localizedCompare(QStringView a, QStringView b) {
    return currentCollator().compare(a, b);
}

QCollatorSortKey localizedSortKey(const QString& text) {
    return currentCollator().sortKey(text);
}

bool localizedContains(QStringView text, QStringView search) {
    return TextSearch(search).foundIn(text);
}

} // namespace corvane::locale
