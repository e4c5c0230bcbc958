#include "Locale/TextComparison.h"
#include "Locale/TextSearch.h"

#include "ScopedLocale.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << QString::fromUtf16(c.a).toStdString();
    }
}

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
        const locale::TextSearch search{QStringView(c.search)};
        for (const auto& [text, contained] : c.texts) {
            EXPECT_EQ(search.foundIn(QStringView(text)), contained)
                << QString::fromUtf16(text).toStdString() << " / "
                << QString::fromUtf16(c.search).toStdString();
            EXPECT_EQ(locale::localizedContains(QStringView(text), QStringView(c.search)), contained);
        }
    }
}
