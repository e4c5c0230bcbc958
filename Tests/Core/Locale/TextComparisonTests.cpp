/*
 * Checks ordering and substring search of text under the rules of the default locale.
 * localizedCompare and localizedContains take no locale, so each test first installs one with
 * ScopedLocale and only then compares or builds a TextSearch. A TextSearch holds one search text
 * and is asked about many texts. Its answers are held against localizedContains and against ICU's
 * own string search, so the route for plain text cannot drift from the collator's rules.
 */
#include "Locale/TextComparison.h"
#include "Locale/TextSearch.h"

#include "ScopedLocale.h"

#include <gtest/gtest.h>

#include <unicode/coll.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>

#include <memory>

using namespace corvane;
using corvane::test::ScopedLocale;

TEST(TextComparison, FollowsTheLocaleNotCodePoints) {
    const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int sign;
    };
    const Case cases[] = {
        {u"apple", u"Banana", -1},     // code points would put "B" first
        {u"Ängelholm", u"Zagreb", -1}, // an accented letter sorts with its base letter
        {u"São Paulo", u"Santiago", 1}, {u"Lagos", u"Lagos", 0},
        {u"lagos", u"Lagos", -1}, // case still decides between otherwise equal texts
    };
    for (const auto& c : cases) {
        const int result = locale::localizedCompare(QStringView(c.a), QStringView(c.b));
        // Only the sign is compared, since the size of the result carries no meaning here. The
        // expression maps it to -1, 0 or 1: a result of 5 gives 1 - 0 = 1, and -5 gives 0 - 1 =
        // -1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << QString::fromUtf16(c.a).toStdString();
    }
}

// The same pair is compared under two defaults in one process. A collator kept from the first
// block and not renewed when the default changes would fail the second.
TEST(TextComparison, PicksUpAChangeOfTheDefaultLocale) {
    const QString angelholm = QStringLiteral("Ängelholm");
    const QString zagreb = QStringLiteral("Zagreb");
    {
        const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_LT(locale::localizedCompare(angelholm, zagreb), 0);
    }
    {
        // Swedish sorts Ä after Z.
        const ScopedLocale swedish(QLocale(QLocale::Swedish, QLocale::Sweden));
        EXPECT_GT(locale::localizedCompare(angelholm, zagreb), 0);
    }
}

TEST(TextComparison, ContainmentIgnoresCaseByTheLocalesRulesAndKeepsAccents) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // Case is ignored but accents are not, so SÃO is found in São Paulo and sao is not. The last
    // rows are the edges: an empty search is found in Lagos, while a letter is not found in an
    // empty text, nor a search in a text shorter than itself.
    const struct {
        QLocale locale;
        const char16_t* text;
        const char16_t* search;
        bool contained;
    } cases[] = {
        {english, u"São Paulo", u"SÃO", true},
        {english, u"São Paulo", u"sao", false}, // an accent is part of the letter
        {english, u"Zürich", u"zür", true},
        {english, u"Isparta", u"isparta", true},
        // Turkish pairs i with İ and ı with I.
        {turkish, u"İstanbul", u"istanbul", true},
        {turkish, u"Isparta", u"isparta", false},
        {turkish, u"Isparta", u"ısparta", true},
        {english, u"Lagos", u"", true},
        {english, u"", u"a", false},
        {english, u"Lagos", u"Lagos, Nigeria", false},
    };
    for (const auto& c : cases) {
        // Built inside the loop so that the previous default is back before the next row sets its
        // own.
        const ScopedLocale scoped(c.locale);
        EXPECT_EQ(locale::localizedContains(QStringView(c.text), QStringView(c.search)), c.contained)
            << QString::fromUtf16(c.text).toStdString() << " / " << QString::fromUtf16(c.search).toStdString()
            << " in " << c.locale.name().toStdString();
    }
}

// One search over many texts, plain and accented, answers each as localizedContains does, whichever
// way the locale's rules let it match.
TEST(TextComparison, OneSearchRunsOverManyTexts) {
    const struct {
        QLocale locale;
        const char16_t* search;
        // Each text is paired with whether the search is expected in it.
        QList<std::pair<const char16_t*, bool>> texts;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates),
         u"zur",
         {{u"Zurich, Switzerland", true},
          {u"Zürich, Switzerland", false},
          {u"", false},
          {u"ZURICH", true},
          {u"Bern", false}}},
        {QLocale(QLocale::English, QLocale::UnitedStates), u"ZÜR", {{u"Zürich", true}, {u"Zurich", false}}},
        {QLocale(QLocale::Turkish, QLocale::Turkey),
         u"isparta",
         {{u"Isparta", false}, {u"İSPARTA", true}, {u"isparta", true}}},
    };
    for (const auto& c : cases) {
        const ScopedLocale scoped(c.locale);
        // The search is built after the locale is set and used within the same scope, since its
        // matching follows the default: under Turkish rules isparta must miss Isparta but find
        // İSPARTA.
        const locale::TextSearch search{QStringView(c.search)};
        // The same object answers plain and accented texts in turn, so no answer may depend on the
        // text before it: for zur, Zürich and the empty text come between Zurich and ZURICH, which
        // both match.
        for (const auto& [text, contained] : c.texts) {
            EXPECT_EQ(search.foundIn(QStringView(text)), contained)
                << QString::fromUtf16(text).toStdString() << " / "
                << QString::fromUtf16(c.search).toStdString();
            EXPECT_EQ(locale::localizedContains(QStringView(text), QStringView(c.search)), contained);
        }
    }
}

namespace {

// What the locale's collator finds, by ICU's own string search at the strength the searches use.
bool collatorFinds(const char* locale, const QString& search, const QString& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale(locale), status));
    // Secondary strength tells base letters and accents apart but ignores case: LaG matches the
    // start of Lagos, while cafe does not match café.
    collator->setStrength(icu::Collator::SECONDARY);
    // Qt and ICU both hold UTF-16, so the units pass over without conversion. ICU takes a 32-bit
    // length, hence the cast from Qt's size.
    const icu::UnicodeString pattern(search.utf16(), int32_t(search.size()));
    const icu::UnicodeString target(text.utf16(), int32_t(text.size()));
    // The search borrows the collator, which stays owned by the unique_ptr and so must live until
    // the function returns. The nullptr stands for no break iterator: a match need not begin or
    // end at a word boundary.
    icu::StringSearch searching(pattern, target, static_cast<icu::RuleBasedCollator*>(collator.get()),
                                nullptr, status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    // first gives the offset of the earliest match, so a match at offset 0 has to count as found;
    // only USEARCH_DONE means there is none.
    return searching.first(status) != USEARCH_DONE;
}

} // namespace

// Plain texts in a locale whose rules leave them alone are searched without the collator: every
// pair must come out as the collator's search has it.
TEST(TextComparison, APlainSearchFindsWhatTheCollatorFinds) {
    // The texts mix commas, periods, hyphens, apostrophes, digits, symbols and runs of spaces,
    // because a plain search has to treat each as the collator does. One text has an accented
    // letter, and "aaa" and "Aachen" contain the letter pair that Danish rules affect.
    const QStringList texts = {
        QStringLiteral("Lagos, Nigeria"),
        QStringLiteral("LAGOS"),
        QStringLiteral("la gos"),
        QStringLiteral("St. Louis, USA"),
        QStringLiteral("Saint-Denis"),
        QStringLiteral("Banana"),
        QStringLiteral("aaa"),
        QStringLiteral("  New  York "),
        QStringLiteral("O'Hare"),
        QStringLiteral("a_b~c@d#1/2"),
        QStringLiteral("Sao Paulo 2"),
        QStringLiteral("x"),
        QStringLiteral("Washington, D.C."),
        QStringLiteral("caf\u00e9, Paris"),
        QStringLiteral("Aachen"),
    };
    // Some searches differ from a text only by punctuation, such as "ohare" against "O'Hare", or
    // overrun it, such as "aaaa" against "aaa". No expected answers are written down:
    // collatorFinds supplies them.
    const QStringList searches = {
        QStringLiteral("lagos"), QStringLiteral("LaG"),         QStringLiteral("s, n"),
        QStringLiteral(","),     QStringLiteral("."),           QStringLiteral("st."),
        QStringLiteral("-"),     QStringLiteral("saint denis"), QStringLiteral("ana"),
        QStringLiteral("aa"),    QStringLiteral("aaaa"),        QStringLiteral(" "),
        QStringLiteral("  "),    QStringLiteral("new york"),    QStringLiteral("york "),
        QStringLiteral("'"),     QStringLiteral("ohare"),       QStringLiteral("_b~"),
        QStringLiteral("1/2"),   QStringLiteral("2"),           QStringLiteral("d.c"),
        QStringLiteral("cafe"),  QStringLiteral("a"),           QStringLiteral("xx"),
    };
    // Each pair names one locale twice: the Qt value becomes the default that TextSearch follows,
    // and the ICU name creates the reference collator. The two must agree, or the comparison below
    // means nothing.
    const std::pair<QLocale, const char*> locales[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "en_US"},
        {QLocale(QLocale::German, QLocale::Germany), "de_DE"},
        // Its rules reach plain letters ("aa"): the collator answers every search.
        {QLocale(QLocale::Danish, QLocale::Denmark), "da_DK"},
    };
    for (const auto& [qtLocale, icuLocale] : locales) {
        const ScopedLocale scoped(qtLocale);
        for (const QString& search : searches) {
            // One object per search and locale serves all 15 texts. With 24 searches and 3 locales
            // that makes 1080 comparisons.
            const locale::TextSearch searching(search);
            for (const QString& text : texts)
                EXPECT_EQ(searching.foundIn(text), collatorFinds(icuLocale, search, text))
                    << '"' << search.toStdString() << "\" in \"" << text.toStdString() << "\" in "
                    << icuLocale;
        }
        // The empty search is checked apart from the table because ICU's string search reports an
        // error for an empty pattern and so cannot serve as the reference.
        EXPECT_TRUE(locale::TextSearch(QString()).foundIn(texts.first()));
    }
}
