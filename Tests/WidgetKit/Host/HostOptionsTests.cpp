/*
 * Checks how the widget host's choices are read, remembered and turned into window positions.
 * Arguments go through parse, which leaves unnamed choices empty; resolve fills those from the
 * suite or from the defaults, and remember stores the result for the next resolve. The positions
 * test needs no suite and works on plain rectangles.
 */
#include "HostOptions.h"

#include "Defaults/Defaults.h"

#include <gtest/gtest.h>

using namespace corvane;
using Corner = HostOptions::Corner;

TEST(HostOptionsTest, CommandLineNamesWidgetsAndPlace) {
    struct Case {
        QStringList arguments;
        // No value means the arguments didn't name it, which is how resolve knows to look in the
        // suite.
        std::optional<QList<HostedWidget>> widgets;
        std::optional<Corner> corner;
        bool error;
    };
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt, false},
        {{"--widget", "medium"}, QList{HostedWidget::medium}, std::nullopt, false},
        {{"--widget", "small", "--widget", "control", "--place", "bottom-left"},
         QList{HostedWidget::small, HostedWidget::control},
         Corner::bottomLeft,
         false},
        {{"--place", "top-left"}, std::nullopt, Corner::topLeft, false},
        {{"--widget", "huge"}, std::nullopt, std::nullopt, true},
        {{"--place", "middle"}, std::nullopt, std::nullopt, true},
        {{"--widget"}, std::nullopt, std::nullopt, true},
        {{"medium"}, std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        const auto parsed = HostOptions::parse(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(!parsed.error.isEmpty(), c.error);
        if (!c.error) {
            EXPECT_EQ(parsed.widgets, c.widgets);
            EXPECT_EQ(parsed.corner, c.corner);
        }
    }
}

TEST(HostOptionsTest, TheLastChoiceIsRememberedInTheHostsOwnSuite) {
    platform::Defaults* suite = platform::Defaults::suite(HostOptions::suiteName);
    ASSERT_TRUE(suite);
    // Holds only while nothing is remembered in the suite, so it has to run before remember.
    EXPECT_EQ(HostOptions::resolve({}, suite), HostOptions{});

    const HostOptions chosen = HostOptions::resolve(
        HostOptions::parse({"--widget", "large", "--widget", "control", "--place", "bottom-right"}), suite);
    chosen.remember(*suite);
    EXPECT_EQ(HostOptions::resolve({}, suite), chosen);
    // Naming only the place keeps the remembered widgets.
    const HostOptions moved = HostOptions::resolve(HostOptions::parse({"--place", "top-left"}), suite);
    EXPECT_EQ(moved.widgets, chosen.widgets);
    EXPECT_EQ(moved.corner, Corner::topLeft);

    // A stored name that matches no widget gives the default widgets back.
    suite->set(QVariantList{QStringLiteral("huge")}, QStringLiteral("widgets"));
    EXPECT_EQ(HostOptions::resolve({}, suite).widgets, HostOptions{}.widgets);
}

TEST(HostOptionsTest, WindowsStackFromTheCornerInward) {
    const QRect screen(0, 0, 1000, 800);
    const QList<QSize> sizes{{364, 170}, {200, 64}};
    // The margin is 16 and the gap 12: the first window is at x = 1000 - 16 - 364 = 620, the
    // second at x = 1000 - 16 - 200 = 784 and y = 16 + 170 + 12 = 198.
    EXPECT_EQ(HostOptions::positions(screen, sizes, Corner::topRight),
              (QList<QPoint>{{620, 16}, {784, 198}}));
    EXPECT_EQ(HostOptions::positions(screen, sizes, Corner::topLeft), (QList<QPoint>{{16, 16}, {16, 198}}));
    EXPECT_EQ(HostOptions::positions(screen, sizes, Corner::bottomLeft),
              (QList<QPoint>{{16, 614}, {16, 538}}));
    // A screen that doesn't start at zero shifts the result: x = 100 + 1000 - 16 - 364 = 720 and y
    // = 50 + 800 - 16 - 170 = 664.
    EXPECT_EQ(HostOptions::positions(QRect(100, 50, 1000, 800), sizes, Corner::bottomRight),
              (QList<QPoint>{{720, 664}, {884, 588}}));
}
