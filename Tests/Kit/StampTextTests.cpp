#include "ViewTestSupport.h"

#include "Kit/Paint/StampText.h"
#include "Type/CorvaneType.h"

#include <QFont>

using namespace corvane;
using corvane::test::ViewTest;

namespace {

class StampTextTest : public ViewTest {};

const QString kShort = QStringLiteral("Lisbon and Warsaw are live.");
const QString kLong = QStringLiteral(
    "We'll charge your saved card for another year of CorvaneVPN, and your plan goes on as it is. "
    "Someone signed in from Firefox on Linux in Berlin.");

// The height a text that keeps nothing measures for `text` in `style` (and `font`, when one is given).
int freshHeight(const QString& text, const TextStyle& style, int width, const QFont* font = nullptr) {
    Text plain(text, style);
    if (font)
        plain.setFont(*font);
    return plain.heightForWidth(width);
}

// A stamp's text shows one text after another; whatever it kept, each time it measures the height a
// text made afresh for the same text, width and font measures.
TEST_F(StampTextTest, MeasuresWhatAFreshTextMeasuresWhateverItShowedBefore) {
    const TextStyle wrapping = CorvaneType::rowDetail().wrapping();
    StampText stamp(QString(), wrapping);
    QFont larger = stamp.font();
    if (larger.pixelSize() > 0)
        larger.setPixelSize(larger.pixelSize() * 3 / 2);
    else
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
    const QFont regular = stamp.font();
    struct Step {
        const char* what;
        QString text;
        int width;
        const QFont* font;
    };
    const Step steps[] = {
        {"a long text", kLong, 320, nullptr},
        {"another text", kShort, 320, nullptr},
        {"the first again", kLong, 320, nullptr},
        {"the first at another width", kLong, 180, nullptr},
        {"the first in a larger font", kLong, 180, &larger},
        {"the first in its font again", kLong, 180, &regular},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.font)
            stamp.setFont(*step.font);
        stamp.setText(step.text);
        EXPECT_EQ(stamp.heightForWidth(step.width), freshHeight(step.text, wrapping, step.width, step.font));
        // Wrapped, it is only ever measured by height for a width: its hints follow the font alone.
        const int line = QFontMetrics(step.font ? *step.font : regular).height();
        EXPECT_EQ(stamp.minimumSizeHint(), QSize(0, line));
        EXPECT_EQ(stamp.sizeHint().height(), line);
    }
    // The texts differ where it matters: a kept size of the wrong text would have shown.
    EXPECT_NE(freshHeight(kLong, wrapping, 320), freshHeight(kShort, wrapping, 320));
    EXPECT_NE(freshHeight(kLong, wrapping, 320), freshHeight(kLong, wrapping, 180));
    EXPECT_NE(freshHeight(kLong, wrapping, 180, &larger), freshHeight(kLong, wrapping, 180));
}

// A title cut to its width measures for its whole text, and its style's font, as a fresh one does.
TEST_F(StampTextTest, AnElidingTextFollowsItsStyle) {
    const TextStyle bold = CorvaneType::compactTitle().eliding(Qt::ElideRight);
    const TextStyle plain = CorvaneType::itemText().eliding(Qt::ElideRight);
    StampText stamp(kShort, bold);
    stamp.resize(120, stamp.sizeHint().height());
    for (const TextStyle* style : {&plain, &bold, &plain}) {
        stamp.setStyle(*style);
        for (const QString& text : {kShort, kLong}) {
            stamp.setText(text);
            Text reference(text, *style);
            reference.resize(stamp.size());
            EXPECT_EQ(stamp.sizeHint(), reference.sizeHint()) << text.toStdString();
        }
    }
    EXPECT_NE(Text(kLong, bold).sizeHint(), Text(kLong, plain).sizeHint());
}

} // namespace
