#include "ViewTestSupport.h"

#include "Kit/Components/FlagBadge.h"
#include "Kit/Paint/FlagPictures.h"

#include <QGuiApplication>

using namespace corvane;
using corvane::test::ViewTest;

namespace {

class FlagPicturesTest : public ViewTest {};

// A flag is decoded and drawn once and then drawn from its picture; pictures made for another
// scale or disc colour are let go rather than kept beside the new ones, and all go when the fonts
// change.
TEST_F(FlagPicturesTest, PicturesAreKeptForOneScaleAndDiscUntilEitherOrTheFontsChange) {
    QFont font(FlagBadge::emojiFamily());
    font.setPixelSize(19);
    const QString germany = FlagBadge::flagText(QStringLiteral("de"));
    const QString france = FlagBadge::flagText(QStringLiteral("fr"));
    // Colours no badge uses, so that what other tests drew goes first.
    const QColor disc(1, 2, 3);
    const QColor otherDisc(4, 5, 6);

    const QPixmap first = FlagPictures::picture(germany, 31, font, disc, 1);
    EXPECT_EQ(FlagPictures::kept(), 1);
    EXPECT_EQ(FlagPictures::picture(germany, 31, font, disc, 1).cacheKey(), first.cacheKey());
    FlagPictures::picture(france, 31, font, disc, 1);
    FlagPictures::picture(germany, 24, font, disc, 1);
    EXPECT_EQ(FlagPictures::kept(), 3);

    // The window moved to a screen of another scale.
    const QPixmap sharp = FlagPictures::picture(germany, 31, font, disc, 2);
    EXPECT_EQ(FlagPictures::kept(), 1);
    EXPECT_EQ(sharp.devicePixelRatio(), 2);
    EXPECT_EQ(sharp.size(), QSize(62, 62));
    EXPECT_NE(sharp.cacheKey(), first.cacheKey());

    // The scheme changed the disc.
    const QPixmap other = FlagPictures::picture(germany, 31, font, otherDisc, 2);
    EXPECT_EQ(FlagPictures::kept(), 1);
    EXPECT_EQ(other.toImage().pixelColor(31, 2), otherDisc);

    Q_EMIT qGuiApp->fontDatabaseChanged();
    EXPECT_EQ(FlagPictures::kept(), 0);
}

} // namespace
