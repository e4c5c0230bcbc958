#include "ViewTestSupport.h"

#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/Button.h"
#include "Kit/Sheet/SheetFrame.h"
#include "Kit/Sheet/SheetScroll.h"
#include "Kit/Text/Text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using namespace corvane;
using corvane::test::render;
using corvane::test::ViewTest;

namespace {

using Variant = CorvaneVPNButtonStyle::Variant;

class SheetFrameTest : public ViewTest {};

CorvaneVPNButton* button(const char* name, Variant variant) {
    return new CorvaneVPNButton(QString::fromLatin1(name), QString::fromLatin1(name), {variant, 40});
}

QRect placed(const QWidget* widget, const QWidget* in) {
    return {widget->mapTo(in, QPoint()), widget->size()};
}

// A frame on screen with a field in its body that holds the keyboard.
struct Shown {
    SheetFrame frame{QStringLiteral("Title"), std::nullopt, 460, 520};
    QLineEdit* field = new QLineEdit;
    int closes = 0;

    explicit Shown(const SheetFrameStyle& style) {
        frame.setStyle(style);
        frame.body()->addWidget(field);
        QObject::connect(&frame, &SheetContent::dismissRequested, [this] { ++closes; });
        render(&frame, {460, 520});
        frame.show();
        frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        field->setFocus();
    }
};

} // namespace

// The row of actions: Return presses the main action while it is enabled, Cancel and Escape close;
// a frame without a main action leaves Return to its fields.
TEST_F(SheetFrameTest, TheActionsTakeReturnAndEscape) {
    SheetFrameStyle style;
    style.done = SheetFrameStyle::DonePlace::none;
    Shown shown(style);
    EXPECT_TRUE(shown.frame.doneButton()->isHidden());
    int returns = 0;
    QObject::connect(shown.field, &QLineEdit::returnPressed, [&] { ++returns; });
    QTest::keyClick(shown.field, Qt::Key_Return);
    EXPECT_EQ(returns, 1) << "no main action: the field keeps Return";

    CorvaneVPNButton* cancel = button("cancel", Variant::outline);
    CorvaneVPNButton* main = button("main", Variant::primary);
    int pressed = 0;
    QObject::connect(main, &QAbstractButton::clicked, [&] { ++pressed; });
    shown.frame.setActions(cancel, main);
    render(&shown.frame, {460, 520});
    shown.field->setFocus();
    QTest::keyClick(shown.field, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    main->setEnabled(false);
    QTest::keyClick(shown.field, Qt::Key_Return);
    EXPECT_EQ(pressed, 1) << "a disabled main action is not pressed";
    EXPECT_EQ(returns, 1);

    // The actions sit at the bottom, cancel leading and main trailing.
    const QRect at = shown.frame.footer()->geometry();
    EXPECT_EQ(at.bottom(), 520 - SheetFrame::kPadding - 1);
    EXPECT_LT(placed(cancel, &shown.frame).right(), placed(main, &shown.frame).left());
    EXPECT_EQ(placed(main, &shown.frame).right(), 460 - SheetFrame::kPadding - 1);

    // Replaced from a click inside the old row, which goes once the click is over.
    const QPointer<CorvaneVPNButton> old(main);
    shown.frame.setActions(cancel = button("cancel", Variant::outline), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    QTest::keyClick(shown.field, Qt::Key_Return);
    EXPECT_EQ(returns, 2) << "Return is the field's again";

    // Cancel and Escape close the sheet (on its own, its window).
    cancel->click();
    EXPECT_EQ(shown.closes, 1);
    shown.frame.show();
    shown.frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.frame));
    shown.field->setFocus();
    QTest::keyClick(shown.field, Qt::Key_Escape);
    EXPECT_EQ(shown.closes, 2);
    EXPECT_FALSE(shown.frame.isVisible());
}

// A message shows as a coral card at the top of the body, or as a sentence above the actions; a
// busy frame locks its body unless its style leaves the locking to the sheet.
TEST_F(SheetFrameTest, MessageAndBusyFollowTheStyle) {
    SheetFrame frame(QStringLiteral("Title"), QStringLiteral("Subtitle"), 460, 520);
    auto* part = new QLabel(QStringLiteral("part"));
    frame.body()->addWidget(part);
    frame.setMessage(QStringLiteral("That didn't work."));
    render(&frame, {460, 520});
    ASSERT_NE(frame.messageCard(), nullptr);
    EXPECT_TRUE(frame.messageLine()->isHidden());
    EXPECT_LT(frame.messageCard()->y(), part->y());
    frame.setBusy(true);
    EXPECT_FALSE(part->isEnabled());

    SheetFrameStyle style;
    style.message = SheetFrameStyle::Message::line;
    style.busyLocksBody = false;
    frame.setStyle(style);
    frame.setActions(button("cancel", Variant::outline), button("main", Variant::primary));
    render(&frame, {460, 520});
    EXPECT_TRUE(frame.isBusy());
    EXPECT_TRUE(part->isEnabled());
    EXPECT_EQ(frame.messageCard(), nullptr);
    ASSERT_TRUE(frame.messageLine()->isVisible());
    EXPECT_EQ(frame.messageLine()->fullText(), "That didn't work.");
    EXPECT_LT(placed(frame.messageLine(), &frame).bottom(), frame.footer()->geometry().top());
    EXPECT_GT(placed(frame.messageLine(), &frame).top(), placed(frame.scroll(), &frame).bottom());
    frame.setMessage(std::nullopt);
    EXPECT_TRUE(frame.messageLine()->isHidden());
}

// Sections set the header apart over a divider and pad the body inside the scroll; a bare frame
// shows no header and gives the whole of itself to a body that does not scroll.
TEST_F(SheetFrameTest, SectionsAndBareLayOutTheirParts) {
    SheetFrame frame(QStringLiteral("Title"), QStringLiteral("Subtitle"), 640, 400);
    frame.setStyle(SheetFrameStyle::sections());
    auto* part = new QLabel(QStringLiteral("part"));
    frame.body()->addWidget(part);
    frame.body()->addStretch(1);
    render(&frame, {640, 400});
    const int pad = SheetFrameStyle::sections().padding;
    EXPECT_EQ(placed(frame.title(), &frame).topLeft(), QPoint(pad, pad));
    EXPECT_EQ(placed(frame.doneButton(), &frame).right(), 640 - pad - 1);
    const QRect scroll = placed(frame.scroll(), &frame);
    EXPECT_EQ(scroll.left(), 0) << "the scroll reaches the edges";
    EXPECT_EQ(placed(part, &frame).left(), pad);
    EXPECT_GT(placed(part, &frame).top(), placed(frame.subtitle(), &frame).bottom() + 2 * pad);

    frame.setStyle(SheetFrameStyle::bare());
    auto* page = new QLabel(QStringLiteral("page"));
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame.body()->addWidget(page);
    render(&frame, {640, 400});
    EXPECT_FALSE(frame.title()->isVisible());
    EXPECT_FALSE(frame.scroll()->isVisible());
    EXPECT_EQ(placed(page, &frame), QRect(0, 0, 640, 400));
}
