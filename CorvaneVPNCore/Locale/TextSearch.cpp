#include "Locale/TextSearch.h"

#include "Locale/IcuBridge.h"

#include <QLocale>

#include <unicode/coll.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>
#include <unicode/uniset.h>
#include <unicode/usetiter.h>

#include <algorithm>

namespace corvane::locale {

namespace {

bool isPlainAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// Whether a tailoring reaches printable ASCII: a letter of its own, or a sequence with one in it
// (Danish "aa" is a letter of its own).
bool touchesAscii(const icu::UnicodeSet& tailored) {
    if (tailored.containsSome(u' ', u'~'))
        return true;
    for (icu::UnicodeSetIterator item(tailored); item.next();) {
        if (!item.isString())
            continue;
        const icu::UnicodeString& sequence = item.getString();
        for (int32_t i = 0; i < sequence.length(); ++i)
            if (sequence.charAt(i) >= u' ' && sequence.charAt(i) <= u'~')
                return true;
    }
    return false;
}

struct SearchCollator {
    std::unique_ptr<icu::RuleBasedCollator> collator;
    // No rule of the locale touches printable ASCII: between such texts the collator's match is
    // plain containment with ASCII case ignored, which costs far less.
    bool asciiAsRoot = false;
};

// Secondary strength: letters and their accents count, case does not. One per thread, rebuilt
// when the default locale changes; none when the locale has no rules.
const SearchCollator& searchCollator() {
    thread_local SearchCollator made;
    thread_local QLocale madeFor;
    thread_local bool ready = false;
    const QLocale current;
    if (ready && madeFor == current)
        return made;
    made = {};
    ready = true;
    madeFor = current;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> created(icu::Collator::createInstance(detail::icuLocale(current), status));
    auto* rules = dynamic_cast<icu::RuleBasedCollator*>(created.get());
    if (U_FAILURE(status) || !rules)
        return made;
    created.release();
    made.collator.reset(rules);
    made.collator->setStrength(icu::Collator::SECONDARY);
    std::unique_ptr<icu::UnicodeSet> tailored(made.collator->getTailoredSet(status));
    made.asciiAsRoot = U_SUCCESS(status) && tailored && !touchesAscii(*tailored);
    return made;
}

} // namespace

struct TextSearch::Prepared {
    // The thread's collator for the locale of the search's making.
    icu::RuleBasedCollator* collator = nullptr;
    icu::UnicodeString pattern;
    // A placeholder text: the search takes each real one in turn.
    icu::UnicodeString placeholder{u' '};
    // Made with the first text that needs it: its first making in a process costs millions of
    // instructions (the character breaks), which a plain search over plain texts never needs.
    std::unique_ptr<icu::StringSearch> search;
    bool tried = false;

    icu::StringSearch* made() {
        if (!tried) {
            tried = true;
            UErrorCode status = U_ZERO_ERROR;
            auto made = std::make_unique<icu::StringSearch>(pattern, placeholder, collator, nullptr, status);
            if (U_SUCCESS(status))
                search = std::move(made);
        }
        return search.get();
    }
};

TextSearch::TextSearch(QStringView search) : m_search(search.toString()) {
    if (m_search.isEmpty())
        return;
    const SearchCollator& collator = searchCollator();
    if (!collator.collator)
        return;
    m_plainAscii = collator.asciiAsRoot && isPlainAscii(m_search);
    m_prepared = std::make_unique<Prepared>();
    m_prepared->collator = collator.collator.get();
    m_prepared->pattern = detail::toIcu(m_search);
    if (!m_plainAscii)
        (void)m_prepared->made();
}

TextSearch::~TextSearch() = default;

bool TextSearch::foundIn(QStringView text) const {
    if (m_search.isEmpty())
        return true;
    if (text.isEmpty())
        return false;
    if (m_plainAscii && isPlainAscii(text))
        return text.contains(m_search, Qt::CaseInsensitive);
    icu::StringSearch* search = m_prepared ? m_prepared->made() : nullptr;
    if (!search)
        return text.contains(m_search, Qt::CaseInsensitive);
    // The text is read where it is, not copied.
    const icu::UnicodeString target(false, reinterpret_cast<const UChar*>(text.utf16()),
                                    int32_t(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    search->setText(target, status);
    if (U_FAILURE(status))
        return text.contains(m_search, Qt::CaseInsensitive);
    const int32_t found = search->first(status);
    return U_SUCCESS(status) && found != USEARCH_DONE;
}

} // namespace corvane::locale
