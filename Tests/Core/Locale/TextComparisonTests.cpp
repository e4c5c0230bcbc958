#include "Locale/TextComparison.h"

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
