/*
 * Checks that text styles carry the right font, spacing, case and colour, and that these reach a
 * real QLabel when applied. Some tests read the style's own fields, while others apply it and read
 * back the label's font and palette. Colours on a label depend on the shared appearance, so those
 * tests first apply a scheme and afterwards clear it with std::nullopt. The last test also lays
 * out a page to see that a long title wraps without losing lines.
 */
#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "SettledAppearance.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"
#include "Type/Typeface.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

using namespace corvane;

namespace {
// Qt keeps letter spacing in 1/64 of a pixel.
constexpr double kSpacingStep = 1.0 / 64;
} // namespace
using Weight = corvane::Font::Weight;
namespace Typeface = corvane::Corvane::Typeface;

// Each builder is given 15 and medium, so the loop can share those checks and only family and
// spacing vary by case. Only the display style adds tracking.
TEST(TextStyles, BuildersSetFontTrackingAndColour) {
    struct Case {
        TextStyle style;
        QString family;
        qreal letterSpacing;
    };
    // The system family differs between machines, so it is read at run time instead of being
    // written as a literal.
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // This case hands the style a finished QFont. Size and weight are set here to match the values
    // the loop expects of every case.
    QFont symbolFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    symbolFont.setPixelSize(15);
    symbolFont.setWeight(QFont::Medium);
    const Case cases[] = {
        {TextStyle::corvane(15, Weight::medium), QStringLiteral("Inter Variable"), 0},
        {TextStyle::display(15, Weight::medium), QStringLiteral("Inter Variable"), Typeface::tracking(15)},
        {TextStyle::of(Font::corvaneMono(15, Weight::medium)), QStringLiteral("Space Mono"), 0},
        {TextStyle::of(symbolFont), system, 0},
    };
    // Fixes the scheme so that the label's text colour can be compared with the light foreground
    // value, 0x111318.
    test::settledAppearance().apply(ColorScheme::light);
    for (const Case& c : cases) {
        QLabel label;
        // A style replaces what was there before, spacing and case included.
        MonoLabel{}.apply(&label);
        // The label is in upper-case Space Mono at this point, so the family, spacing and mixed
        // case checked below can only come from this second call.
        c.style.apply(&label);
        EXPECT_EQ(label.font().family(), c.family);
        EXPECT_EQ(label.font().pixelSize(), 15);
        EXPECT_EQ(label.font().weight(), QFont::Medium);
        // Qt rounds the spacing to its own step, so an exact comparison would fail: a tracking of
        // about -0.1323 is -8.47 steps, which no whole number of steps can hold. One step of
        // tolerance covers the rounding.
        EXPECT_NEAR(label.font().letterSpacing(), c.letterSpacing, kSpacingStep) << c.family.toStdString();
        EXPECT_EQ(label.font().capitalization(), QFont::MixedCase);
        EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0x111318));
    }
    test::settledAppearance().apply(std::nullopt);
}

TEST(TextStyles, NamedStylesOfTheCatalogue) {
    namespace P = Corvane::Palette;
    struct Case {
        const char* name;
        TextStyle style;
        int size;
        QFont::Weight weight;
        Color color;
    };
    const Case cases[] = {
        {"rowTitle", CorvaneType::rowTitle(), 15, QFont::DemiBold, P::foreground},
        {"rowText", CorvaneType::rowText(), 15, QFont::Normal, P::foreground},
        {"rowValue", CorvaneType::rowValue(), 15, QFont::Medium, P::foreground},
        {"rowDetail", CorvaneType::rowDetail(), 13, QFont::Normal, P::mutedForeground},
        {"message", CorvaneType::message(), 13, QFont::Normal, P::foreground},
        {"textAction", CorvaneType::textAction(), 13, QFont::DemiBold, P::foreground},
        {"notice", CorvaneType::notice(), 14, QFont::Normal, P::fgSoft},
        {"control", CorvaneType::control(), 14, QFont::Medium, P::fgSoft},
        {"sectionCaption", CorvaneType::sectionCaption(), 12, QFont::Medium, P::mutedForeground},
        {"sectionSummary", CorvaneType::sectionSummary(), 14, QFont::Normal, P::fgSoft},
        {"caption", CorvaneType::caption(), 12, QFont::Normal, P::mutedForeground},
        {"field", CorvaneType::field(), 15, QFont::Normal, P::foreground},
        {"fieldLabel", CorvaneType::fieldLabel(), 13, QFont::Medium, P::fgSoft},
        {"keyValue", CorvaneType::keyValue(), 13, QFont::Normal, P::foreground},
    };
    // Reads the styles directly, with no label and no applied scheme. The colour is compared as a
    // token, not as the value it has in one scheme.
    for (const Case& c : cases) {
        EXPECT_EQ(c.style.font.family(), QStringLiteral("Inter Variable")) << c.name;
        EXPECT_EQ(c.style.font.pixelSize(), c.size) << c.name;
        EXPECT_EQ(c.style.font.weight(), c.weight) << c.name;
        EXPECT_EQ(c.style.color, c.color) << c.name;
    }
    // The caption is the one upper-case, tracked style.
    EXPECT_TRUE(CorvaneType::sectionCaption().uppercase);
    EXPECT_NEAR(CorvaneType::sectionCaption().font.letterSpacing(), 0.3, kSpacingStep);
    // Upper case is a flag on the style, and drawnFont() is where it turns into the font's
    // capitalization.
    EXPECT_EQ(CorvaneType::sectionCaption().drawnFont().capitalization(), QFont::AllUppercase);
}

TEST(TextStyles, MonoLabelIsUpperCaseSpaceMonoInItsColour) {
    auto& appearance = test::settledAppearance();
    appearance.apply(ColorScheme::light);
    // Mixed case on purpose: the capitals come from the font's capitalization, not from the
    // string.
    QLabel label(QStringLiteral("Dedicated ip"));
    monoLabel(&label, Corvane::Palette::blueText);
    const QFont font = label.font();
    EXPECT_EQ(font.family(), QStringLiteral("Space Mono"));
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(font.weight(), QFont::Normal);
    // Absolute spacing is measured in pixels. Under percentage spacing the 1.1 below would mean
    // 1.1 percent of the normal advance.
    EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_NEAR(font.letterSpacing(), 1.1, kSpacingStep);
    EXPECT_EQ(font.capitalization(), QFont::AllUppercase);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0x2F4BB8));
    appearance.apply(ColorScheme::dark);
    // The style is not applied again after the switch, so the label itself has to follow the
    // appearance from 0x2F4BB8 to 0xB9C8EE.
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0xB9C8EE));
    appearance.apply(std::nullopt);

    // Without a colour it is muted.
    EXPECT_EQ(MonoLabel{}.color, Corvane::Palette::mutedForeground);
}

TEST(TextStyles, DisplayTitleIsSemiboldForegroundAndNeverCutOff) {
    auto& appearance = test::settledAppearance();
    appearance.apply(ColorScheme::dark);
    EXPECT_EQ(DisplayTitle{}.size, 28);

    // In a narrow page that also holds greedy content, the title wraps and keeps every line.
    QWidget page;
    // The layout belongs to the page, and widgets added to it become the page's children, so the
    // bare new calls below are cleaned up with the page.
    auto* layout = new QVBoxLayout(&page);
    auto* title = new QLabel(QStringLiteral("Choose where your traffic appears on the internet"));
    auto* content = new QWidget;
    // An expanding neighbour claims the spare height, which would squeeze the title if its wrapped
    // height were not reserved.
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(title);
    layout->addWidget(content);
    // Passes 22 where the default is 28, so the checks below also show that the given size is
    // used.
    displayTitle(title, 22);
    EXPECT_EQ(title->font(), DisplayTitle{22}.font());
    EXPECT_EQ(title->font().family(), QStringLiteral("Inter Variable"));
    EXPECT_EQ(title->font().pixelSize(), 22);
    EXPECT_EQ(title->font().weight(), QFont::DemiBold);
    EXPECT_NEAR(title->font().letterSpacing(), Typeface::tracking(22), kSpacingStep);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(0xF3F1EE));

    page.resize(140, 600);
    page.show();
    // Runs the pending layout now, so the sizes below do not depend on event processing.
    layout->activate();
    EXPECT_LE(title->width(), 140);
    // The first check makes sure the text really needs more than two lines at this width; without
    // it, the height check after it would prove little. That one then requires the label to be at
    // least as tall as its wrapped text.
    EXPECT_GT(title->heightForWidth(title->width()), 2 * QFontMetrics(title->font()).height());
    EXPECT_GE(title->height(), title->heightForWidth(title->width()));
    appearance.apply(std::nullopt);
}
