#include "ViewTestSupport.h"

#include "Kit/Compose/ActionField.h"
#include "Kit/Controls/Button.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Sheet/SheetFrame.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Text/Text.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace corvane;
using corvane::test::render;
using corvane::test::Surface;
using corvane::test::ViewTest;

namespace {

class SheetFrameStyleTest : public ViewTest {};

// A form: "Done" at the foot after the sheet's own buttons, the refusal as a line over them.
SheetFrameStyle formStyle() {
    SheetFrameStyle style;
    style.padding = 24;
    style.done = SheetFrameStyle::DonePlace::footer;
    style.doneButton = {CorvaneVPNButtonStyle::Variant::primary, 32};
    style.message = SheetFrameStyle::Message::line;
    return style;
}

CorvaneVPNButton* button(const char* name) {
    return new CorvaneVPNButton(QString::fromLatin1(name), QString::fromLatin1(name),
                                {CorvaneVPNButtonStyle::Variant::outline, 32});
}

// Shown as a window with the keyboard in `focus`.
void showWithFocus(SheetFrame& frame, QWidget* focus) {
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    focus->setFocus();
}

} // namespace

TEST_F(SheetFrameStyleTest, AFooterKeepsTheSheetsButtonsAroundDoneAndTheMessageOverThem) {
    SheetFrame frame(formStyle(), QStringLiteral("Report"), std::nullopt, 440, 320);
    frame.body()->addWidget(new QWidget);
    auto* leading = button("leading");
    auto* cancel = button("cancel");
    auto* send = button("send");
    frame.addFooterLeading(leading);
    frame.addFooterTrailing(cancel);
    frame.addFooterTrailing(send);
    render(&frame, {440, 320});

    CorvaneVPNButton* done = frame.doneButton();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(leading->x(), 24);
    EXPECT_LT(leading->geometry().right(), cancel->x());
    EXPECT_LT(cancel->geometry().right(), send->x());
    EXPECT_LT(send->geometry().right(), done->x());
    EXPECT_EQ(done->geometry().right(), 440 - 24 - 1);
    EXPECT_EQ(done->geometry().bottom(), 320 - 24 - 1);
    EXPECT_TRUE(frame.title()->isVisible());

    EXPECT_EQ(frame.messageCard(), nullptr);
    EXPECT_FALSE(frame.messageLine()->isVisible());
    frame.setMessage(QStringLiteral("That didn't work."));
    render(&frame, {440, 320});
    EXPECT_TRUE(frame.messageLine()->isVisible());
    EXPECT_EQ(frame.messageLine()->fullText(), "That didn't work.");
    EXPECT_LT(frame.messageLine()->geometry().bottom(), done->y());
    EXPECT_EQ(frame.messageCard(), nullptr);
    frame.setMessage(std::nullopt);
    EXPECT_FALSE(frame.messageLine()->isVisible());
}

// Return presses a footer "Done" from wherever it is not taken first: a field with an action of its
// own keeps it, and a hidden "Done" is not pressed.
TEST_F(SheetFrameStyleTest, ReturnPressesAFooterDoneUnlessAFieldTakesItOrDoneIsHidden) {
    SheetFrame frame(formStyle(), QStringLiteral("Report"), std::nullopt, 440, 320);
    auto* field = new ActionField;
    frame.body()->addWidget(field);
    auto* other = button("other");
    frame.addFooterLeading(other);
    QSignalSpy asked(&frame, &SheetContent::dismissRequested);
    showWithFocus(frame, field);

    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(asked.size(), 0) << "Return in the field closed the sheet";
    frame.doneButton()->hide();
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(asked.size(), 0) << "Return pressed a hidden Done";
    frame.doneButton()->show();
    QTest::keyClick(other, Qt::Key_Enter);
    EXPECT_EQ(asked.size(), 1);
}

// Escape closes the frame only while it may be dismissed; a sheet that must stay (codes shown once)
// keeps it up. A frame without a title or header "Done" has no header.
TEST_F(SheetFrameStyleTest, EscapeClosesOnlyWhileDismissibleAndNoTitleMeansNoHeader) {
    SheetFrameStyle style;
    style.done = SheetFrameStyle::DonePlace::footer;
    SheetFrame frame(style, QString(), std::nullopt, 400, 300);
    auto* inside = button("inside");
    frame.body()->addWidget(inside);
    QSignalSpy asked(&frame, &SheetContent::dismissRequested);
    showWithFocus(frame, inside);
    EXPECT_FALSE(frame.title()->isVisibleTo(&frame));

    frame.setDismissible(false);
    QTest::keyClick(inside, Qt::Key_Escape);
    EXPECT_EQ(asked.size(), 0);
    frame.setDismissible(true);
    QTest::keyClick(inside, Qt::Key_Escape);
    EXPECT_EQ(asked.size(), 1);
}

// A presenter that takes the sheet away as soon as it is asked to (no animation runs) leaves
// nothing for the sheet to touch afterwards.
TEST_F(SheetFrameStyleTest, APresenterMayDeleteTheSheetWhileItAsksToClose) {
    auto* page = new QWidget;
    Surface surface(page);
    render(&surface, {600, 500});
    auto* sheet = new Sheet(page);
    sheet->setApplicationWide(true);
    QPointer<SheetFrame> frame = new SheetFrame(QStringLiteral("Sheet"), std::nullopt, 400, 200);
    QObject::connect(frame, &SheetContent::dismissRequested, sheet, [sheet, frame] {
        sheet->close();
        delete frame.data();
    });
    sheet->openWith(frame);
    frame->doneButton()->click();
    EXPECT_TRUE(frame.isNull());
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_FALSE(SheetHost::of(page)->isPresented());
}
