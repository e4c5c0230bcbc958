#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Kit/Controls/Button.h"
#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Sheet/Confirm.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Support/BoolState.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using corvane::test::render;
using corvane::test::ViewTest;

namespace {

class ConfirmTest : public ViewTest {
protected:
    // A window with a page in it, shown and active so that keys reach the sheet.
    void SetUp() override {
        ViewTest::SetUp();
        window = std::make_unique<QWidget>();
        page = new QWidget(window.get());
        render(window.get(), {640, 520});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Two choices, Keep (default unless told) and a destructive Delete, recording every answer.
    ConfirmSheet* ask(int defaultChoice = 0) {
        return confirm(page, {.title = QStringLiteral("Delete the file?"),
                              .message = QStringLiteral("It can't be brought back."),
                              .choices = {{QStringLiteral("keep"), QStringLiteral("Keep"), false,
                                           [this] { answers.append(QStringLiteral("keep")); }},
                                          {QStringLiteral("delete"), QStringLiteral("Delete"), true,
                                           [this] { answers.append(QStringLiteral("delete")); }}},
                              .cancelled = [this] { answers.append(QStringLiteral("cancel")); },
                              .defaultChoice = defaultChoice});
    }

    std::unique_ptr<QWidget> window;
    QWidget* page = nullptr;
    QStringList answers;
};

// Deletes what the sheets let go of, as the running application's loop does.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

BottomSheet* sheetHolding(QWidget* content) {
    for (QWidget* at = content; at; at = at->parentWidget())
        if (auto* sheet = qobject_cast<BottomSheet*>(at))
            return sheet;
    return nullptr;
}

} // namespace

// Return presses the default choice, or the button the keyboard is on; Escape answers no. Every
// answer comes once and closes the sheet.
TEST_F(ConfirmTest, TheKeyboardAnswers) {
    struct Case {
        const char* name;
        int defaultChoice;
        const char* focus; // a button to move the keyboard to first, or none
        Qt::Key key;
        QString answer;
    };
    const Case cases[] = {
        {"Return presses the default", 0, nullptr, Qt::Key_Return, QStringLiteral("keep")},
        {"Enter does too", 1, nullptr, Qt::Key_Enter, QStringLiteral("delete")},
        {"Return with cancel as the default", -1, nullptr, Qt::Key_Return, QStringLiteral("cancel")},
        {"Return presses the button with the keyboard", 1, "keep", Qt::Key_Return, QStringLiteral("keep")},
        {"Return on the cancel button", 1, "cancel", Qt::Key_Return, QStringLiteral("cancel")},
        {"Escape cancels", 1, nullptr, Qt::Key_Escape, QStringLiteral("cancel")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        QPointer<ConfirmSheet> sheet = ask(c.defaultChoice);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(sheet->isAncestorOf(focus)) << "the sheet takes the keyboard when it comes up";
        if (c.focus) {
            auto* button = sheet->findChild<QAbstractButton*>(QString::fromLatin1(c.focus));
            ASSERT_NE(button, nullptr);
            button->setFocus(Qt::TabFocusReason);
        }
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(answers, QStringList{c.answer});
        settle();
        EXPECT_TRUE(sheet.isNull()) << "the answered sheet goes";
        QTest::keyClick(window.get(), Qt::Key_Return);
        EXPECT_EQ(answers.size(), 1) << "one answer only";
    }
}

TEST_F(ConfirmTest, AClickBesideTheSheetAnswersNoAndAChoiceAnswersOnce) {
    ConfirmSheet* sheet = ask();
    EXPECT_EQ(sheet->accessibleName(), QStringLiteral("Delete the file?"));
    EXPECT_EQ(sheet->accessibleDescription(), QStringLiteral("It can't be brought back."));
    ASSERT_EQ(sheet->choiceButtons().size(), 2);
    EXPECT_EQ(sheet->choiceButtons()[1]->buttonStyle().variant, CorvaneVPNButtonStyle::Variant::destructive);
    EXPECT_EQ(sheet->cancelButton()->text(), QStringLiteral("Cancel"));
    test::galleryShot(QStringLiteral("Confirm"), window.get(), {640, 520});

    sheet->choiceButtons()[1]->click();
    sheet->choiceButtons()[1]->click();
    EXPECT_EQ(answers, QStringList{QStringLiteral("delete")}) << "the closing sheet is no second answer";

    answers.clear();
    sheet = ask();
    BottomSheet* bottom = sheetHolding(sheet);
    ASSERT_NE(bottom, nullptr);
    QTest::mouseClick(bottom, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(answers, QStringList{QStringLiteral("cancel")});
}

// The sheet belongs to what asked: when that goes, so does the sheet, and no answer ever comes.
TEST_F(ConfirmTest, NoAnswerComesAfterTheOwnerWent) {
    QPointer<ConfirmSheet> sheet = ask();
    QPointer<BottomSheet> bottom = sheetHolding(sheet);
    delete page;
    page = nullptr;
    EXPECT_TRUE(sheet.isNull());
    EXPECT_TRUE(bottom.isNull());
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(answers.isEmpty());
}

// A sheet opened from a sheet (a confirmation over the window's sheet) stays on top, also when the
// window gains another child while both show.
TEST_F(ConfirmTest, AConfirmationLiesOverTheSheetItCameFrom) {
    auto* content = new SheetContent;
    auto* inside = new QWidget(content);
    Sheet shown(page);
    shown.setApplicationWide(true);
    shown.openWith(content);
    ConfirmSheet* sheet =
        confirm(inside, {.title = QStringLiteral("Leave?"),
                         .choices = {{QStringLiteral("leave"), QStringLiteral("Leave"), true, {}}}});
    BottomSheet* over = sheetHolding(sheet);
    ASSERT_NE(over, shown.bottomSheet());
    new QLabel(window.get());
    const QList<QObject*> children = window->children();
    EXPECT_GT(children.indexOf(over), children.indexOf(shown.bottomSheet()));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("confirmationMessage")), nullptr)
        << "no message, no empty line";
}

// One rule closes every sheet from inside: the bottom sheet around the widget lowers its flag,
// whoever shows it; outside any sheet nothing closes.
TEST_F(ConfirmTest, CloseSheetClosesTheSheetAroundTheWidget) {
    // In an application-wide sheet, which the window's host then no longer shows.
    auto* hosted = new SheetContent;
    auto* deep = new QWidget(new QWidget(hosted));
    Sheet wide(page);
    wide.setApplicationWide(true);
    wide.openWith(hosted);
    ASSERT_TRUE(SheetHost::of(page)->isPresented());
    closeSheet(deep);
    EXPECT_FALSE(wide.isOpen());
    EXPECT_FALSE(SheetHost::of(page)->isPresented());

    // In a page's sheet, through the content's own dismiss().
    Sheet pageSheet(page);
    auto* own = new SheetContent;
    pageSheet.openWith(own);
    QSignalSpy requested(own, &SheetContent::dismissRequested);
    own->dismiss();
    EXPECT_EQ(requested.size(), 1);
    EXPECT_FALSE(pageSheet.isOpen());

    // A page in no sheet stays, and so does its window.
    closeSheet(page);
    EXPECT_TRUE(window->isVisible());

    // Content shown on its own, as a window, closes.
    SheetContent alone;
    alone.show();
    closeSheet(&alone);
    EXPECT_FALSE(alone.isVisible());
}

// A content that must stay says so itself, and the sheet showing it follows what it says.
TEST_F(ConfirmTest, TheContentSaysWhetherAClickBesideItCloses) {
    auto* content = new SheetContent;
    content->setDismissible(false);
    Sheet sheet(page);
    sheet.openWith(content);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::mouseClick(sheet.bottomSheet(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(sheet.isOpen());
    content->setDismissible(true);
    QTest::mouseClick(sheet.bottomSheet(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(sheet.isOpen());
}
