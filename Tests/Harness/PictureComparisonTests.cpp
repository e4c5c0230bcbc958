/*
 * These tests pin down which changes between two pictures count as a mismatch and how the
 * differences are counted, described and drawn. A small synthetic page serves as the reference,
 * and each variant is the same page with a change painted over it, edited pixel by pixel or
 * cropped to another size.
 */
#include "PictureComparison.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>

#include <functional>

using namespace corvane::test;

namespace {

// A page with a card and a line of "text": what the view pictures hold.
QImage page(const std::function<void(QPainter&)>& change = {}) {
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(QColor(0xf6, 0xf5, 0xf2));
    QPainter painter(&image);
    painter.fillRect(QRect(10, 10, 180, 60), QColor(0xff, 0xff, 0xff));
    painter.fillRect(QRect(20, 30, 120, 8), QColor(0x22, 0x22, 0x22));
    // The change paints last, over the finished page. An empty function tests false and leaves the
    // page as it is.
    if (change)
        change(painter);
    return image;
}

struct Case {
    const char* what;
    std::function<QImage()> picture;
    bool matches;
};

TEST(PictureComparisonTest, ToleratesBlendRoundingAndAFewPixelsButNotAChangedColourOrSpacing) {
    const Case cases[] = {
        {"the same picture", [] { return page(); }, true},
        {"every pixel off by the rounding of a blend",
         [] {
             return page([](QPainter& p) {
                 // The three fills repeat the page's order, since each covers part of the one
                 // before. No channel moves by more than 2, for example 0xf6 to 0xf8, though
                 // nearly every pixel changes.
                 p.fillRect(QRect(0, 0, 200, 100), QColor(0xf8, 0xf7, 0xf4));
                 p.fillRect(QRect(10, 10, 180, 60), QColor(0xfd, 0xfd, 0xfd));
                 p.fillRect(QRect(20, 30, 120, 8), QColor(0x24, 0x20, 0x22));
             });
         },
         true},
        {"a few anti-aliased pixels of a glyph edge",
         [] { return page([](QPainter& p) { p.fillRect(QRect(140, 30, 1, 3), QColor(0x90, 0x90, 0x90)); }); },
         true},
        {"the page a shade lighter",
         [] {
             // Replacing only pixels of the exact background colour leaves card and text alone.
             // Each channel rises by 4, twice the shift accepted above.
             QImage image = page();
             for (int y = 0; y < image.height(); ++y)
                 for (int x = 0; x < image.width(); ++x)
                     if (image.pixel(x, y) == QColor(0xf6, 0xf5, 0xf2).rgb())
                         image.setPixel(x, y, QColor(0xfa, 0xf9, 0xf6).rgb());
             return image;
         },
         false},
        {"the text a point lower",
         [] {
             return page([](QPainter& p) {
                 // The bar covers rows 30 to 37. Clearing row 30 and filling row 38 moves it down
                 // by one, changing 240 pixels.
                 p.fillRect(QRect(20, 30, 120, 1), QColor(0xff, 0xff, 0xff));
                 p.fillRect(QRect(20, 38, 120, 1), QColor(0x22, 0x22, 0x22));
             });
         },
         false},
        {"a picture a point taller", [] { return page().copy(0, 0, 200, 101); }, false},
    };
    const QImage reference = page();
    for (const Case& each : cases) {
        const PictureComparison comparison = comparePictures(reference, each.picture());
        EXPECT_EQ(comparison.matches(), each.matches)
            << each.what << ": " << comparison.describe().toStdString();
    }
}

TEST(PictureComparisonTest, TheDifferenceMarksWhatChangedInRedOverTheFadedReference) {
    const QImage reference = page();
    // The block lies on the white card, clear of the bar that ends at x = 139, so all 10 × 8 = 80
    // of its pixels differ.
    const QImage moved = page([](QPainter& p) { p.fillRect(QRect(150, 30, 10, 8), Qt::black); });
    const PictureComparison comparison = comparePictures(reference, moved);
    EXPECT_EQ(comparison.differing, 80);
    EXPECT_EQ(comparison.describe(), QStringLiteral("80 of 20000 pixels (0.400%)"));
    ASSERT_EQ(comparison.difference.size(), reference.size());
    EXPECT_EQ(comparison.difference.pixelColor(155, 34), QColor(230, 0, 0));
    // Unchanged text stays readable, lighter than itself.
    const QColor text = comparison.difference.pixelColor(30, 34);
    // The point (30, 34) is on the bar and (5, 5) on the background outside the card. Fading must
    // lighten the text yet keep it darker than its surroundings.
    EXPECT_GT(text.lightness(), 0x22);
    EXPECT_LT(text.lightness(), comparison.difference.pixelColor(5, 5).lightness());
}

TEST(PictureComparisonTest, PicturesOfOtherSizesDifferOverTheLargerArea) {
    // Copying past the bottom edge pads the picture with ten transparent rows. The shared 200 ×
    // 100 area stays identical, so only the added rows count as differing.
    const PictureComparison comparison = comparePictures(page(), page().copy(0, 0, 200, 110));
    EXPECT_FALSE(comparison.sameSize);
    EXPECT_FALSE(comparison.matches());
    EXPECT_EQ(comparison.difference.size(), QSize(200, 110));
    EXPECT_EQ(comparison.differing, 200 * 10);
}

} // namespace
