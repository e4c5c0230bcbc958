// A page's own sheet: over the page's whole window, closed by its content, the content gone after.

#include "ViewTestSupport.h"

#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Sheet/Sheet.h"
#include "Views/Account/RecoveryCodesSheet.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace corvane;
using namespace corvane::test;

namespace {

// A page inside its window, as a status-bar entry shows one.
struct PageOwnedSheetTest : ViewTest {
    QWidget window;
    QWidget* page = new QWidget;

    void SetUp() override {
        ViewTest::SetUp();
        (new QVBoxLayout(&window))->addWidget(page);
        window.resize(600, 500);
        window.show();
    }
};

TEST_F(PageOwnedSheetTest, LiesOverTheWholeWindowAndLetsItsContentGo) {
    Sheet sheet(page);
    QSignalSpy closed(&sheet, &Sheet::closed);
    auto* content = new RecoveryCodesSheet({QStringLiteral("k3x9-77qa")});
    const QPointer<QWidget> watched(content);
    sheet.openWith(content);
    ASSERT_TRUE(sheet.isOpen());
    EXPECT_EQ(sheet.bottomSheet()->parentWidget(), &window)
        << "a sheet in a scrolled page could show off screen";
    content->dismiss();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(closed.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

// A status-bar entry or a sign-out can take the page away while its sheet is up: the sheet goes
// with it, and a click where the scrim was reaches the window.
TEST_F(PageOwnedSheetTest, GoesWithThePageThatPresentedIt) {
    auto* sheet = new Sheet(page);
    auto* content = new RecoveryCodesSheet({QStringLiteral("k3x9-77qa")});
    const QPointer<QWidget> watched(content);
    sheet->openWith(content);
    const QPointer<BottomSheet> shown(sheet->bottomSheet());
    delete page;
    EXPECT_TRUE(shown.isNull()) << "the sheet outlives its page and its flag";
    EXPECT_TRUE(watched.isNull());
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 40));
}

} // namespace
