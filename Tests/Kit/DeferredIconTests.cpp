/*
 * Checks an icon whose making is put off until something needs its pixels. A counter in the maker
 * shows when it runs, and the results are compared with an icon made directly.
 */
#include "Kit/Paint/DeferredIcon.h"

#include "ViewTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

using namespace corvane;
using corvane::test::ViewTest;

namespace {

class DeferredIconTest : public ViewTest {};

// The two sizes differ in colour, so a drawn pixel tells which one was picked.
QIcon squares() {
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QIcon icon(red);
    QPixmap blue(32, 32);
    blue.fill(Qt::blue);
    icon.addPixmap(blue);
    return icon;
}

} // namespace

TEST_F(DeferredIconTest, IsMadeOnceWhenFirstUsedAndThenDrawsWhatItWasMadeAs) {
    int made = 0;
    const QIcon icon = deferredIcon([&made] {
        ++made;
        return squares();
    });
    // Copied before first use, so the final count of one shows that copies share a single making.
    const QIcon copy = icon;
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(made, 0);

    EXPECT_EQ(icon.pixmap(16).toImage(), squares().pixmap(16).toImage());
    EXPECT_EQ(copy.pixmap(32).toImage(), squares().pixmap(32).toImage());
    EXPECT_EQ(copy.availableSizes(), squares().availableSizes());
    // Pixmaps are not enlarged: asking for 64 gives the largest, 32.
    EXPECT_EQ(icon.actualSize(QSize(64, 64)), QSize(32, 32));
    QImage painted(16, 16, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    {
        QPainter painter(&painted);
        copy.paint(&painter, painted.rect());
    }
    EXPECT_EQ(painted.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(made, 1);
}

TEST_F(DeferredIconTest, AnEmptyMadeIconIsNullOnceMade) {
    const QIcon icon = deferredIcon([] { return QIcon(); });
    // Asking for a pixmap runs the maker; only then can the icon know it is null.
    EXPECT_TRUE(icon.pixmap(16).isNull());
    EXPECT_TRUE(icon.isNull());
}
