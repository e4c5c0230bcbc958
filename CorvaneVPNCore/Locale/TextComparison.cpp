#include "Locale/TextComparison.h"

#include "Locale/IcuBridge.h"

#include <QCollator>
#include <QLocale>

#include <unicode/coll.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>

#include <memory>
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

bool localizedContains(QStringView text, QStringView search) {
    if (search.isEmpty())
        return true;
    if (text.isEmpty())
        return false;
    // Secondary strength: letters and their accents count, case does not. One per thread, rebuilt
    // when the default locale changes.
    thread_local std::unique_ptr<icu::RuleBasedCollator> collator;
    thread_local QLocale collatorLocale;
    const QLocale current;
    if (!collator || collatorLocale != current) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(
            icu::Collator::createInstance(detail::icuLocale(current), status));
        auto* rules = dynamic_cast<icu::RuleBasedCollator*>(made.get());
        if (U_FAILURE(status) || !rules)
            return text.contains(search, Qt::CaseInsensitive);
        made.release();
        collator.reset(rules);
        collator->setStrength(icu::Collator::SECONDARY);
        collatorLocale = current;
    }
    const icu::UnicodeString pattern = detail::toIcu(search);
    const icu::UnicodeString target = detail::toIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    icu::StringSearch searching(pattern, target, collator.get(), nullptr, status);
    if (U_FAILURE(status))
        return text.contains(search, Qt::CaseInsensitive);
    const int32_t found = searching.first(status);
    return U_SUCCESS(status) && found != USEARCH_DONE;
}

} // namespace corvane::locale
