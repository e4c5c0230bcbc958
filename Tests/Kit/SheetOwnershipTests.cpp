// A sheet opens, closes and says so once; it belongs to its owner and goes with it without a word;
// application-wide sheets show one at a time over a window.

#include "ViewTestSupport.h"

#include "Kit/Controls/Button.h"
#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Sheet/SheetHost.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace corvane;
using corvane::test::render;
using corvane::test::ViewTest;

namespace {

// A window with a page in it, and a button under where the scrim lies.
class SheetOwnershipTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        window = std::make_unique<QWidget>();
        auto* stack = new QVBoxLayout(window.get());
        below = new CorvaneVPNButton(QStringLiteral("below"), QStringLiteral("Below"),
                                     {CorvaneVPNButtonStyle::Variant::primary, 36}, window.get());
        stack->addWidget(below);
        page = new QWidget(window.get());
        page->setFixedHeight(200);
        stack->addWidget(page);
        render(window.get(), {600, 500});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // What lies on top where the button is, and so takes a click there.
    QWidget* topAtButton() const { return window->childAt(below->geometry().center()); }

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    std::unique_ptr<QWidget> window;
    QWidget* page = nullptr;
    CorvaneVPNButton* below = nullptr;
};

// A content with a field, so that keys and closeSheet() come from inside.
SheetContent* content() {
    auto* made = new SheetContent;
    made->setFixedHeight(120);
    new QLineEdit(made);
    return made;
}

// Every way a sheet closes says closed() once, lets its content go once it has left, and leaves
// the sheet ready to open again with a new content.
TEST_F(SheetOwnershipTest, EveryWayOfClosingSaysClosedOnce) {
    const struct Case {
        const char* way;
        std::function<void(Sheet&)> close;
    } cases[] = {
        {"close()", [](Sheet& sheet) { sheet.close(); }},
        {"a click beside it",
         [](Sheet& sheet) {
             QTest::mouseClick(sheet.bottomSheet(), Qt::LeftButton, {}, {300, 10});
         }},
        {"Escape",
         [](Sheet& sheet) { QTest::keyClick(sheet.content()->findChild<QLineEdit*>(), Qt::Key_Escape); }},
        {"closeSheet() inside", [](Sheet& sheet) { closeSheet(sheet.content()->findChild<QLineEdit*>()); }},
        {"the content's dismiss()",
         [](Sheet& sheet) { qobject_cast<SheetContent*>(sheet.content())->dismiss(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        Sheet sheet(page);
        QSignalSpy opened(&sheet, &Sheet::opened);
        QSignalSpy closed(&sheet, &Sheet::closed);
        const QPointer<QWidget> first = content();
        sheet.openWith(first);
        ASSERT_TRUE(sheet.isOpen());
        EXPECT_EQ(sheet.bottomSheet()->parentWidget(), window.get());
        EXPECT_EQ(opened.count(), 1);

        c.close(sheet);
        EXPECT_FALSE(sheet.isOpen());
        EXPECT_EQ(closed.count(), 1);
        sheet.close();
        EXPECT_EQ(closed.count(), 1) << "a closed sheet closed again says nothing";
        settle();
        EXPECT_TRUE(first.isNull()) << "the content outlived its opening";

        const QPointer<QWidget> second = content();
        sheet.openWith(second);
        EXPECT_TRUE(sheet.isOpen());
        EXPECT_EQ(sheet.content(), second.data());
        EXPECT_EQ(opened.count(), 2);
    }
}

// The owner can go while its sheet is open (a sign-out, a page left): the sheet, what it draws and
// its content go with it, nobody is told it closed, and the window takes clicks again.
TEST_F(SheetOwnershipTest, ASheetWhoseOwnerWentNeverAnswers) {
    auto* sheet = new Sheet(page);
    int closedCount = 0;
    QObject::connect(sheet, &Sheet::closed, window.get(), [&closedCount] { ++closedCount; });
    const QPointer<QWidget> shown = content();
    sheet->openWith(shown);
    const QPointer<BottomSheet> drawn = sheet->bottomSheet();
    const QPointer<Sheet> watched = sheet;
    EXPECT_NE(topAtButton(), below) << "the scrim lets clicks through";

    delete page;
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(drawn.isNull());
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(closedCount, 0);
    EXPECT_EQ(topAtButton(), below) << "something still lies over the window";
}

// A content given to a sheet that never opened goes with the sheet as well.
TEST_F(SheetOwnershipTest, AContentNeverShownGoesWithItsSheet) {
    auto* sheet = new Sheet(page, content());
    const QPointer<QWidget> given = sheet->content();
    delete sheet;
    EXPECT_TRUE(given.isNull());
}

// What stays after closing is the owner's choice: the content for a sheet shown again and again,
// nothing for a sheet of one question.
TEST_F(SheetOwnershipTest, WhatStaysAfterClosing) {
    Sheet kept(page, content(), Sheet::Over::owner);
    kept.setAfterClosing(Sheet::AfterClosing::keepContent);
    const QPointer<QWidget> keptContent = kept.content();
    kept.open();
    EXPECT_EQ(kept.bottomSheet()->parentWidget(), page) << "over its owner, not the window";
    EXPECT_EQ(kept.bottomSheet()->geometry(), page->rect());
    kept.close();
    settle();
    ASSERT_FALSE(keptContent.isNull());
    kept.open();
    EXPECT_EQ(kept.content(), keptContent.data());

    const QPointer<Sheet> once = new Sheet(page, content());
    once->setAfterClosing(Sheet::AfterClosing::deleteSheet);
    once->open();
    once->close();
    settle();
    EXPECT_TRUE(once.isNull());
}

// One application-wide sheet at a time per window, whoever opened it: opening one closes the other,
// and the window's host tells which shows. A page's own sheet lies over it without closing it.
TEST_F(SheetOwnershipTest, ApplicationWideSheetsShowOneAtATime) {
    SheetHost* host = SheetHost::of(page);
    QSignalSpy changes(host, &SheetHost::presentedChanged);
    auto* first = new Sheet(page, content());
    first->setApplicationWide(true);
    auto* secondOwner = new QWidget(window.get());
    auto* second = new Sheet(secondOwner, content());
    second->setApplicationWide(true);
    QSignalSpy firstClosed(first, &Sheet::closed);

    first->open();
    EXPECT_EQ(host->presentedSheet(), first);
    EXPECT_EQ(host->presentedContent(), first->content());
    second->open();
    EXPECT_EQ(firstClosed.count(), 1);
    EXPECT_FALSE(first->isOpen());
    EXPECT_EQ(host->presentedContent(), second->content());
    ASSERT_EQ(changes.count(), 2);

    Sheet own(page, content());
    own.open();
    EXPECT_TRUE(second->isOpen());
    EXPECT_EQ(host->presentedSheet(), second);
    EXPECT_GT(own.bottomSheet()->presentedOrder(), second->bottomSheet()->presentedOrder());

    // Its owner goes: nothing shows, and the host says so.
    delete secondOwner;
    EXPECT_FALSE(host->isPresented());
    EXPECT_EQ(host->presentedContent(), nullptr);
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.last().first().value<QWidget*>(), nullptr);

    first->openWith(content());
    EXPECT_EQ(host->presentedSheet(), first);
    first->close();
    EXPECT_FALSE(host->isPresented());
    EXPECT_EQ(firstClosed.count(), 2);
}

} // namespace
