#include "ViewTestSupport.h"

#include "Kit/Components/FlagBadge.h"
#include "Kit/Paint/FlagGlyphs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include <cmath>

using namespace corvane;
using corvane::test::ViewTest;

namespace {

QFont emoji(int pixelSize) {
    QFont font(FlagBadge::emojiFamily());
    font.setPixelSize(pixelSize);
    return font;
}

// A flag's square as a picture draws it: a grey disc, then the text, by the painter or read from
// the font file.
QImage drawn(const QString& text, const QFont& font, qreal size, qreal ratio, bool fromFile) {
    QPixmap picture(QSize(int(std::ceil(size)), int(std::ceil(size))) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QRectF box(0, 0, size, size);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 200, 200));
    painter.drawEllipse(box);
    painter.setPen(Qt::black);
    painter.setFont(font);
    if (!fromFile || !FlagGlyphs::draw(painter, box, font, text))
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.end();
    return picture.toImage();
}

class FlagGlyphsTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        Q_EMIT qGuiApp->fontDatabaseChanged();
    }
};

// Read from the file, a flag lands on exactly the pixels the painter puts it on: flags, letters
// that make no flag (two glyphs side by side) and the globe, at the badges' sizes, at whole and
// fractional scales.
TEST_F(FlagGlyphsTest, DrawsTheSamePixelsAsThePainter) {
    struct Case {
        const char* code;
        qreal size;
        qreal ratio;
    };
    const Case cases[] = {{"de", 32, 1}, {"us", 28, 1}, {"gb", 20, 2},   {"jp", 31, 1.5},
                          {"aa", 32, 1}, {"ab", 28, 2}, {"", 32, 1},     {"x", 20, 1.25},
                          {"fi", 44, 1}, {"br", 52, 2}, {"ch", 24, 1.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " at " << c.size << ", scale " << c.ratio);
        const QString text = FlagBadge::flagText(QString::fromLatin1(c.code));
        const QFont font = emoji(qMax(1, qRound(c.size * FlagBadge::kTextScale)));
        const QImage painted = drawn(text, font, c.size, c.ratio, false);
        ASSERT_NE(painted, drawn(QString(), font, c.size, c.ratio, false)) << "the painter drew no flag";
        EXPECT_EQ(drawn(text, font, c.size, c.ratio, true), painted);
    }
}

// A font that isn't a colour bitmap font, or one sized in points, is left to the painter.
TEST_F(FlagGlyphsTest, LeavesOtherFontsToThePainter) {
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QString germany = FlagBadge::flagText(QStringLiteral("de"));
    QFont outline(QStringLiteral("DejaVu Sans"));
    outline.setPixelSize(20);
    EXPECT_FALSE(FlagGlyphs::draw(painter, QRectF(0, 0, 40, 40), outline, germany));
    QFont points(FlagBadge::emojiFamily());
    points.setPointSizeF(14);
    EXPECT_FALSE(FlagGlyphs::draw(painter, QRectF(0, 0, 40, 40), points, germany));
    painter.end();
    EXPECT_EQ(picture.toImage().pixelColor(20, 20).alpha(), 0);
    EXPECT_EQ(FlagGlyphs::filesOpen(), 0);
}

// The file stays open for the next flag and is let go when the fonts change, to be found again.
TEST_F(FlagGlyphsTest, LetsItsFilesGoWhenTheFontsChange) {
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QRectF box(0, 0, 40, 40);
    ASSERT_TRUE(FlagGlyphs::draw(painter, box, emoji(24), FlagBadge::flagText(QStringLiteral("de"))));
    ASSERT_TRUE(FlagGlyphs::draw(painter, box, emoji(18), FlagBadge::flagText(QStringLiteral("fr"))));
    EXPECT_EQ(FlagGlyphs::filesOpen(), 1);

    Q_EMIT qGuiApp->fontDatabaseChanged();
    EXPECT_EQ(FlagGlyphs::filesOpen(), 0);
    EXPECT_TRUE(FlagGlyphs::draw(painter, box, emoji(24), FlagBadge::flagText(QStringLiteral("it"))));
    EXPECT_EQ(FlagGlyphs::filesOpen(), 1);
    painter.end();
}

} // namespace
