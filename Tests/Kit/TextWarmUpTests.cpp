#include "ViewTestSupport.h"

#include "Kit/Text/TextWarmUp.h"
#include "Type/CorvaneType.h"

#include "WaitUntil.h"

#include <QSignalSpy>
#include <QTimer>

using namespace corvane;
using corvane::test::ViewTest;

namespace {

class TextWarmUpTest : public ViewTest {};

// Each engine's font once, whatever the spacing or case of the styles that share it; none of the
// monospaced family, whose registration would drop every font made ready.
TEST_F(TextWarmUpTest, MakesEachSansEngineReadyOnce) {
    const QList<QFont> fonts = TextWarmUp::fonts();
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        EXPECT_EQ(fonts.at(i).family(), CorvaneType::rowDetail().font.family()) << i;
        for (qsizetype j = i + 1; j < fonts.size(); ++j)
            EXPECT_FALSE(TextWarmUp::sharesEngine(fonts.at(i), fonts.at(j))) << i << " and " << j;
    }
    EXPECT_TRUE(fonts.contains(CorvaneType::rowDetail().drawnFont()));
    EXPECT_TRUE(fonts.contains(CorvaneType::sectionCaption().drawnFont())) << "spaced and in upper case";
    QFont unspaced = CorvaneType::sectionCaption().drawnFont();
    unspaced.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    unspaced.setCapitalization(QFont::MixedCase);
    EXPECT_TRUE(TextWarmUp::sharesEngine(unspaced, CorvaneType::sectionCaption().drawnFont()));
}
// Nothing in the turn that starts it; then a font each time the loop would wait, to the end.
TEST_F(TextWarmUpTest, WorksOnlyWhileTheLoopIdlesAndFinishes) {
    TextWarmUp warmUp;
    QSignalSpy done(&warmUp, &TextWarmUp::done);
    EXPECT_FALSE(warmUp.isDone());
    QTimer tick;
    tick.start(1);
    EXPECT_TRUE(test::waitUntil(&tick, &QTimer::timeout, [&] { return warmUp.isDone(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 1);
}

} // namespace
