/*
 * Checks that symbol names and weights lead to readable SVG files and that drawing one leaves
 * nothing but the asked colour on the canvas. The lookup tests go through SymbolImages::source,
 * and the first of them opens the file it names. The drawing test goes through the local draw
 * helper, which paints on a transparent image, and reads the pixels back. The last test measures a
 * SymbolView without painting it.
 */
#include "ViewTestSupport.h"

#include "Color/Palette.h"
#include "Kit/Symbols/Symbol.h"
#include "Symbols/SymbolImages.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

using namespace corvane;
using corvane::platform::SymbolImages;
using corvane::test::ViewTest;

namespace {

class SymbolTest : public ViewTest {};

// Counts fully opaque pixels of exactly this colour; softened edge pixels are left out, so the
// painted area can be larger than the result.
int paintedPixels(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count +=
                image.pixelColor(x, y).alpha() == 255 && image.pixelColor(x, y).rgb() == color.rgb() ? 1 : 0;
    return count;
}

QImage draw(const QString& name, int weight, const QColor& color, bool* drawn = nullptr) {
    QImage image(40, 40, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, so without this fill leftover bytes could be
    // counted as paint.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const bool result = SymbolImages::draw(painter, QRectF(0, 0, 40, 40), name, weight, color);
    if (drawn)
        *drawn = result;
    return image;
}

} // namespace

TEST_F(SymbolTest, EveryNameOfTheTableHasAReadableImageInTheBuild) {
    const QStringList names = SymbolImages::names();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        // An unfilled name takes its file from a different set at each of these weights, so both
        // files get opened.
        for (const int weight : {400, 600}) {
            const auto source = SymbolImages::source(name, weight);
            ASSERT_TRUE(source) << name.toStdString();
            const QString path =
                QDir(SymbolImages::folder()).filePath(source->set + QLatin1Char('/') + source->file);
            EXPECT_TRUE(QSvgRenderer(path).isValid()) << name.toStdString() << " -> " << path.toStdString();
        }
    }
    EXPECT_TRUE(QFile::exists(QDir(SymbolImages::folder()).filePath(QStringLiteral("Phosphor-MIT.txt"))));
}

TEST_F(SymbolTest, FilledNamesDrawTheFilledSetAndHeavyWeightsTheBoldOutlines) {
    struct Case {
        const char* name;
        int weight;
        const char* set;
        const char* file;
    };
    // The switch to bold lies above 500 and no higher than 600, while a filled name gives the same
    // file at 400 and 700. The last two rows have file names that differ from the symbol's.
    for (const Case& c :
         {Case{"star", 400, "regular", "star.svg"}, Case{"star", 600, "bold", "star-bold.svg"},
          Case{"star.fill", 400, "fill", "star-fill.svg"}, Case{"star.fill", 700, "fill", "star-fill.svg"},
          Case{"doc.on.doc", 500, "regular", "copy.svg"},
          Case{"exclamationmark.triangle.fill", 600, "fill", "warning-fill.svg"}}) {
        EXPECT_EQ(SymbolImages::source(QLatin1String(c.name), c.weight),
                  (SymbolImages::Source{QLatin1String(c.set), QLatin1String(c.file)}))
            << c.name << " " << c.weight;
    }
    EXPECT_FALSE(SymbolImages::source(QStringLiteral("no.such.symbol"), 400));
    // The lookup minds case: "star" is known, "Star" is not.
    EXPECT_FALSE(SymbolImages::source(QStringLiteral("Star"), 400));
}

TEST_F(SymbolTest, DrawsInTheRequestedColourAndNothingForAnUnknownName) {
    const QColor coral(0xC4, 0x55, 0x3F);
    bool drawn = false;
    const QImage star = draw(QStringLiteral("star.fill"), 400, coral, &drawn);
    EXPECT_TRUE(drawn);
    // The canvas has 40 x 40 = 1600 pixels, so more than an eighth must be solid coral.
    EXPECT_GT(paintedPixels(star, coral), 200);
    // Nothing but the colour is drawn (edges are the colour with less opacity).
    for (int y = 0; y < star.height(); ++y) {
        for (int x = 0; x < star.width(); ++x) {
            const QColor pixel = star.pixelColor(x, y);
            // At low opacity, blending rounds the colour too coarsely to compare, so faint edge
            // pixels are skipped.
            if (pixel.alpha() > 64) {
                ASSERT_TRUE(corvane::test::near(QColor(pixel.rgb()), coral, 6)) << x << "," << y;
            }
        }
    }

    testing::internal::CaptureStderr();
    // The star left drawn true, so the false expected below must come from this call.
    const QImage unknown = draw(QStringLiteral("no.such.symbol"), 400, coral, &drawn);
    draw(QStringLiteral("no.such.symbol"), 400, coral);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(drawn);
    EXPECT_EQ(paintedPixels(unknown, coral), 0);
    // Logged once, however often it is asked for.
    const auto first = log.find("no.such.symbol");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("no.such.symbol", first + 1), std::string::npos) << log;
}

TEST_F(SymbolTest, ASymbolIsDrawnInABoxAlittleLargerThanItsPointSize) {
    SymbolView view(QStringLiteral("checkmark"), SymbolStyle{10, Font::Weight::semibold},
                    Corvane::Palette::green);
    // Point size 10 gives a box of 12 by 12; the frame width then replaces the width and leaves
    // the height at 12.
    EXPECT_EQ(view.sizeHint(), QSize(12, 12));
    view.setFrameWidth(20);
    EXPECT_EQ(view.sizeHint(), QSize(20, 12));
}
