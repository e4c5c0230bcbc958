#include "ViewTestSupport.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Sheet/SheetGeometry.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Support/BoolState.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace corvane;
using namespace std::chrono_literals;
using corvane::test::ManualAnimationClock;
using corvane::test::render;
using corvane::test::Surface;
using corvane::test::ViewTest;

namespace {

class SheetTest : public ViewTest {};

// A page with a button over its whole area, to see whether clicks reach it.
struct Page {
    CorvaneVPNButton* button;
    Surface surface;

    explicit Page(QSize size)
        : button(new CorvaneVPNButton(QStringLiteral("pageButton"), QStringLiteral("Page"),
                                      {CorvaneVPNButtonStyle::Variant::primary, 36})),
          surface(button) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        render(&surface, size);
    }
};

QWidget* fixedContent(int height) {
    auto* content = new QWidget;
    content->setFixedHeight(height);
    return content;
}

void click(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

} // namespace

TEST_F(SheetTest, PanelGeometry) {
    struct Case {
        QSize area;
        bool fits;
        int content;
        QRect panel;
        int asked = 0;
    };
    const Case cases[] = {
        // Fixed: 620 high where there is room, else the area less 40.
        {{900, 700}, false, 100, {102, 80, 696, 620}},
        {{600, 560}, false, 100, {16, 40, 568, 520}},
        // Fitting: as tall as the content, at the bottom.
        {{600, 560}, true, 120, {16, 440, 568, 120}},
        // Wider than 728: 696 wide and centred.
        {{1000, 700}, true, 50, {152, 650, 696, 50}},
        // Taller than the room: the panel stops at the gap, its content scrolls inside.
        {{600, 300}, true, 400, {16, 40, 568, 260}},
        // Content that asks for more than 696 gets it, up to the area less the margins.
        {{840, 560}, false, 0, {16, 40, 808, 520}, 860},
        {{1000, 700}, false, 0, {70, 80, 860, 620}, 860},
        // A tiny area leaves no room for a fixed panel.
        {{20, 30}, false, 0, {10, 30, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bottomSheetPanelRect(c.area, c.fits, c.content, c.asked), c.panel)
            << c.area.width() << "x" << c.area.height() << " fits " << c.fits;
    // Hidden below the bottom edge, in place, and halfway.
    const QRect rest(16, 440, 568, 120);
    EXPECT_EQ(bottomSheetPanelAt(rest, {600, 560}, 0).top(), 560);
    EXPECT_EQ(bottomSheetPanelAt(rest, {600, 560}, 1), rest);
    EXPECT_EQ(bottomSheetPanelAt(rest, {600, 560}, 0.5).top(), 500);
}

TEST_F(SheetTest, NothingShowsWhileNotPresentedAndThePageTakesClicks) {
    Page page({600, 560});
    int clicks = 0;
    QObject::connect(page.button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    BoolState presented(false);
    auto* sheet = new BottomSheet(&page.surface, &presented, true, fixedContent(100));
    EXPECT_FALSE(sheet->isVisible());
    click(page.button, {300, 500});
    EXPECT_EQ(clicks, 1);

    presented.set(true);
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->geometry(), page.surface.rect());
    // The panel: grabber, its padding and the content.
    EXPECT_EQ(sheet->panel()->geometry(), QRect(16, 560 - (10 + 4 + 10 + 100), 568, 124));
    EXPECT_EQ(sheet->panel()->grabber()->geometry(), QRect((568 - 36) / 2, 10, 36, 4));
    // Over the page: a click on the scrim does not reach the button.
    click(sheet, {300, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(SheetTest, AScrimClickClosesAndAPanelClickDoesNot) {
    Page page({600, 560});
    BoolState presented(true);
    auto* sheet = new BottomSheet(&page.surface, &presented, false, fixedContent(100));
    ASSERT_TRUE(sheet->isVisible());
    // Inside the panel, the grabber included: nothing changes.
    click(sheet->panel(), sheet->panel()->grabber()->geometry().center());
    click(sheet->panel(), {sheet->panel()->width() / 2, 200});
    EXPECT_TRUE(presented.value());
    // Without animations the sheet is gone at once.
    QSignalSpy settled(sheet, &BottomSheet::settled);
    click(sheet, {300, 10});
    EXPECT_FALSE(presented.value());
    EXPECT_FALSE(sheet->isVisible());
    ASSERT_EQ(settled.count(), 1);
    EXPECT_FALSE(settled.first().first().toBool());
}

TEST_F(SheetTest, TheSheetComesAndGoesOnTheSpring) {
    Page page({600, 560});
    BoolState presented(false);
    auto* sheet = new BottomSheet(&page.surface, &presented, false, fixedContent(100));
    ManualAnimationClock clock;
    QSignalSpy settled(sheet, &BottomSheet::settled);
    presented.set(true);
    clock.advance(60ms);
    EXPECT_GT(sheet->presentedAmount(), 0);
    EXPECT_LT(sheet->presentedAmount(), 1);
    EXPECT_GT(sheet->panel()->y(), 40);
    clock.advance(2s);
    EXPECT_EQ(sheet->presentedAmount(), 1);
    EXPECT_EQ(sheet->panel()->y(), 40);
    ASSERT_EQ(settled.count(), 1);

    click(sheet, {300, 10});
    clock.advance(60ms);
    // Still drawn while it slides away.
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_LT(sheet->presentedAmount(), 1);
    clock.advance(2s);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(settled.count(), 2);
}

TEST_F(SheetTest, TheHostShowsOneContentAtATimeAndDeletesItOnceGone) {
    Page page({600, 560});
    SheetHost* host = SheetHost::of(page.button);
    EXPECT_EQ(SheetHost::of(&page.surface), host);
    QSignalSpy changes(host, &SheetHost::presentedChanged);

    Sheet sheet(page.button);
    sheet.setApplicationWide(true);
    QPointer<QWidget> first = fixedContent(80);
    sheet.openWith(first);
    EXPECT_EQ(host->presentedContent(), first);
    EXPECT_EQ(host->sheet(), sheet.bottomSheet());
    EXPECT_TRUE(host->sheet()->isVisible());
    QPointer<QWidget> second = fixedContent(200);
    sheet.setFitsContent(false);
    sheet.openWith(second);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(host->presentedContent(), second);
    EXPECT_EQ(sheet.bottomSheet()->panel()->height(), 520);
    ASSERT_EQ(changes.count(), 2);

    sheet.close();
    EXPECT_EQ(host->presentedContent(), nullptr);
    // On the next turn: the content may be what asked to close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_FALSE(sheet.bottomSheet()->isVisible());
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.last().first().value<QWidget*>(), nullptr);
}

// A content that asks for more height than a small window has gets the room there is, inside the
// window, and takes the sheet's width.
TEST_F(SheetTest, ATallContentGetsTheRoomThereIsAndTheSheetsWidth) {
    Page page({600, 400});
    auto* content = new QWidget;
    setSheetContentSize(content, {440, 700});
    BoolState presented(true);
    auto* sheet = new BottomSheet(&page.surface, &presented, true, content);
    sheet->panel()->layout()->activate();
    EXPECT_EQ(sheet->panel()->geometry(), QRect(16, 40, 568, 360));
    EXPECT_EQ(content->geometry(), QRect(24, 0, 568 - 48, 360 - 24));

    // With room it is as tall as it asks.
    page.surface.resize(600, 900);
    EXPECT_EQ(sheet->panel()->height(), 724);
}

// Escape closes the sheet as a click beside it does, from wherever the keyboard is inside it; it
// takes the keyboard when it comes up.
TEST_F(SheetTest, EscapeClosesTheSheetUnlessItMustStay) {
    Page page({600, 560});
    page.surface.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.surface));
    page.button->setFocus();
    auto* content = new QWidget;
    auto* field = new QLineEdit(content);
    BoolState presented(false);
    auto* sheet = new BottomSheet(&page.surface, &presented, true, content);
    presented.set(true);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(sheet->panel()->isAncestorOf(focus));

    sheet->setDismissible(false);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(presented.value());
    sheet->setDismissible(true);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(presented.value());
}
