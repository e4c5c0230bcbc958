#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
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

TEST(TextStyles, FontFamiliesSetFontAndTracking) {
    struct Case {
        void (*apply)(QWidget*, qreal, Weight);
        QString family;
        qreal letterSpacing;
    };
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const Case cases[] = {
        {corvaneFont, QStringLiteral("Inter Variable"), Typeface::tracking(15)},
        {corvaneDisplayFont, QStringLiteral("Inter Variable"), Typeface::tracking(15)},
        {corvaneMonoFont, QStringLiteral("Space Mono"), 0},
        {corvaneSymbol, system, 0},
    };
    for (const Case& c : cases) {
        QLabel label;
        // A style replaces what was there before, spacing included.
        label.setFont(MonoLabel{}.font());
        c.apply(&label, 15, Weight::medium);
        EXPECT_EQ(label.font().family(), c.family);
        EXPECT_EQ(label.font().pixelSize(), 15);
        EXPECT_EQ(label.font().weight(), QFont::Medium);
        EXPECT_EQ(label.font().letterSpacingType(), QFont::AbsoluteSpacing);
        EXPECT_NEAR(label.font().letterSpacing(), c.letterSpacing, kSpacingStep) << c.family.toStdString();
        EXPECT_EQ(label.font().capitalization(), QFont::MixedCase);
    }
}

TEST(TextStyles, SansAndDisplayGiveIdenticalResults) {
    QLabel sans, display;
    corvaneFont(&sans, 17, Weight::semibold);
    corvaneDisplayFont(&display, 17, Weight::semibold);
    EXPECT_EQ(sans.font(), display.font());
}

TEST(TextStyles, MonoLabelIsUpperCaseSpaceMonoInItsColour) {
    auto& appearance = AppliedAppearance::shared();
    appearance.apply(ColorScheme::light);
    QLabel label(QStringLiteral("Dedicated ip"));
    monoLabel(&label, Corvane::Palette::blueText);
    const QFont font = label.font();
    EXPECT_EQ(font.family(), QStringLiteral("Space Mono"));
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_NEAR(font.letterSpacing(), 1.1, kSpacingStep);
    EXPECT_EQ(font.capitalization(), QFont::AllUppercase);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0x2F4BB8));
    appearance.apply(ColorScheme::dark);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0xB9C8EE));
    appearance.apply(std::nullopt);

    // Without a colour it is muted.
    EXPECT_EQ(MonoLabel{}.color, Corvane::Palette::mutedForeground);
}

TEST(TextStyles, DisplayTitleIsSemiboldForegroundAndNeverCutOff) {
    auto& appearance = AppliedAppearance::shared();
    appearance.apply(ColorScheme::dark);
    EXPECT_EQ(DisplayTitle{}.size, 28);

    // In a narrow page that also holds greedy content, the title wraps and keeps every line.
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* title = new QLabel(QStringLiteral("Choose where your traffic appears on the internet"));
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(title);
    layout->addWidget(content);
    displayTitle(title, 22);
    EXPECT_EQ(title->font(), DisplayTitle{22}.font());
    EXPECT_EQ(title->font().family(), QStringLiteral("Inter Variable"));
    EXPECT_EQ(title->font().pixelSize(), 22);
    EXPECT_EQ(title->font().weight(), QFont::DemiBold);
    EXPECT_NEAR(title->font().letterSpacing(), Typeface::tracking(22), kSpacingStep);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(0xF3F1EE));

    page.resize(140, 600);
    page.show();
    layout->activate();
    EXPECT_LE(title->width(), 140);
    EXPECT_GT(title->heightForWidth(title->width()), 2 * QFontMetrics(title->font()).height());
    EXPECT_GE(title->height(), title->heightForWidth(title->width()));
    appearance.apply(std::nullopt);
}
