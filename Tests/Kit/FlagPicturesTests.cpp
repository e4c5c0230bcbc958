#include "ViewTestSupport.h"

#include "Kit/Components/FlagBadge.h"
#include "Kit/Paint/FlagPictures.h"

#include <QGuiApplication>

using namespace corvane;
using corvane::test::ViewTest;

namespace {

class FlagPicturesTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // What other tests drew goes first.
        Q_EMIT qGuiApp->fontDatabaseChanged();
        font.setPixelSize(19);
    }
    QFont font{FlagBadge::emojiFamily()};
    const QString germany = FlagBadge::flagText(QStringLiteral("de"));
    const QString france = FlagBadge::flagText(QStringLiteral("fr"));
    const QColor light{1, 2, 3};
    const QColor dark{4, 5, 6};
};

// A flag is decoded and drawn once, then drawn from its picture, each at its own scale.
TEST_F(FlagPicturesTest, AFlagIsDrawnOncePerSizeAndScale) {
    const QPixmap first = FlagPictures::picture(germany, 31, font, light, 1);
    EXPECT_EQ(FlagPictures::picture(germany, 31, font, light, 1).cacheKey(), first.cacheKey());
    FlagPictures::picture(france, 31, font, light, 1);
    FlagPictures::picture(germany, 24, font, light, 1);
    EXPECT_EQ(FlagPictures::kept(), 3);

    const QPixmap sharp = FlagPictures::picture(germany, 31, font, light, 2);
    EXPECT_EQ(sharp.devicePixelRatio(), 2);
    EXPECT_EQ(sharp.size(), QSize(62, 62));
    EXPECT_EQ(sharp.toImage().pixelColor(31, 2), light);
    EXPECT_EQ(FlagPictures::kept(), 4);
}

// Two windows on screens of different scales keep their pictures; a third scale or a scheme
// change lets the set asked for longest ago go, and new fonts let every picture go.
TEST_F(FlagPicturesTest, OnlyTheTwoScalesAndDiscsAskedForLastKeepTheirPictures) {
    const QPixmap plain = FlagPictures::picture(germany, 31, font, light, 1);
    FlagPictures::picture(france, 31, font, light, 1);
    const QPixmap sharp = FlagPictures::picture(germany, 31, font, light, 2);
    EXPECT_EQ(FlagPictures::picture(germany, 31, font, light, 1).cacheKey(), plain.cacheKey());
    EXPECT_EQ(FlagPictures::kept(), 3);

    // The scheme changed: the sharp set, asked for longest ago, goes.
    const QPixmap darkPlain = FlagPictures::picture(germany, 31, font, dark, 1);
    EXPECT_EQ(darkPlain.toImage().pixelColor(16, 1), dark);
    EXPECT_EQ(FlagPictures::kept(), 3);
    // Asked for again, the sharp flag is drawn anew, and the light plain set, now the one asked for
    // longest ago, goes.
    EXPECT_NE(FlagPictures::picture(germany, 31, font, light, 2).cacheKey(), sharp.cacheKey());
    EXPECT_EQ(FlagPictures::kept(), 2);
    EXPECT_NE(FlagPictures::picture(germany, 31, font, light, 1).cacheKey(), plain.cacheKey());

    Q_EMIT qGuiApp->fontDatabaseChanged();
    EXPECT_EQ(FlagPictures::kept(), 0);
}

} // namespace
