#include "ViewTestSupport.h"

#include "Kit/Paint/RoundedPanel.h"
#include "Kit/Paint/Shapes.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>

using namespace corvane;
using corvane::test::ViewTest;

namespace {

class RoundedPanelTest : public ViewTest {};

QImage canvas(QSize size, qreal ratio) {
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A background of its own, so that the panel's blending onto it counts.
    image.fill(QColor(200, 120, 40));
    return image;
}

QImage kept(QSize size, qreal radius, qreal ratio, const QColor& fill, const QColor& border) {
    QImage image = canvas(size + QSize(6, 6), ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedPanel(painter, QRect(QPoint(3, 3), size), radius, fill, border);
    return image;
}

QImage direct(QSize size, qreal radius, qreal ratio, const QColor& fill, const QColor& border) {
    QImage image = canvas(size + QSize(6, 6), ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(QPointF(3, 3), QSizeF(size));
    Shapes::fillRounded(painter, rect, radius, fill);
    Shapes::strokeRoundedInside(painter, rect, radius, 1, border);
    return image;
}

// The largest difference of a channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// Drawn from its kept corners, a panel looks as one drawn whole, at any size, radius and scale,
// and in whichever colours it is drawn now: a picture kept for other colours (the other scheme)
// or another scale never shows.
TEST_F(RoundedPanelTest, LooksAsOneDrawnWholeInTheColoursAndScaleOfNow) {
    const QColor light(255, 255, 255), lightBorder(226, 228, 233);
    const QColor dark(28, 30, 36), darkBorder(60, 64, 72);
    const QColor translucent(10, 20, 200, 90);
    struct Case {
        const char* what;
        QSize size;
        qreal radius;
        qreal ratio;
        QColor fill, border;
    };
    const Case cases[] = {
        {"a tile", {28, 28}, 8, 1, light, lightBorder},
        {"a long panel", {300, 120}, 12, 1, light, lightBorder},
        {"the same panel in the dark scheme", {300, 120}, 12, 1, dark, darkBorder},
        {"a tall panel at twice the scale", {40, 400}, 12, 2, dark, darkBorder},
        {"the tile at twice the scale", {28, 28}, 8, 2, light, lightBorder},
        {"a translucent fill", {120, 60}, 10, 1, translucent, lightBorder},
        {"too small for its corners", {18, 18}, 8, 1, light, lightBorder},
        {"the light panel again", {300, 120}, 12, 1, light, lightBorder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage expected = direct(c.size, c.radius, c.ratio, c.fill, c.border);
        EXPECT_LE(largestDifference(kept(c.size, c.radius, c.ratio, c.fill, c.border), expected), 2);
    }
    // The schemes differ where it matters: a stale picture would have shown.
    EXPECT_GT(largestDifference(direct({300, 120}, 12, 1, light, lightBorder),
                                direct({300, 120}, 12, 1, dark, darkBorder)),
              100);
}

} // namespace
