#include "ViewTestSupport.h"

#include "Kit/Paint/RowHeights.h"

#include <QGuiApplication>

using namespace corvane;
using corvane::test::ViewTest;

namespace {

class RowHeightsTest : public ViewTest {};

// Each list that opens asks the same shapes: only the first is measured, until the fonts change.
TEST_F(RowHeightsTest, AShapeIsMeasuredOncePerStyleUntilTheFontsChange) {
    int measured = 0;
    const auto measure = [&measured](int height) {
        return [&measured, height] {
            ++measured;
            return height;
        };
    };
    EXPECT_EQ(rowHeight(QStringLiteral("test.a"), QStringLiteral("place"), measure(48)), 48);
    EXPECT_EQ(rowHeight(QStringLiteral("test.a"), QStringLiteral("place"), measure(50)), 48);
    EXPECT_EQ(measured, 1);
    // Another look, or another shape of the same look, measures for itself.
    EXPECT_EQ(rowHeight(QStringLiteral("test.b"), QStringLiteral("place"), measure(40)), 40);
    EXPECT_EQ(rowHeight(QStringLiteral("test.a"), QStringLiteral("place|wide"), measure(30)), 30);
    EXPECT_EQ(measured, 3);

    Q_EMIT qGuiApp->fontDatabaseChanged();
    EXPECT_EQ(rowHeight(QStringLiteral("test.a"), QStringLiteral("place"), measure(52)), 52);
    EXPECT_EQ(measured, 4);
}

} // namespace
