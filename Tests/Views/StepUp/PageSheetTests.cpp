// A page's own sheet: over the page's whole window, closed by its content, the content gone after.

#include "ViewTestSupport.h"

#include "Kit/Sheet/PageSheet.h"
#include "Views/Account/RecoveryCodesSheet.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace corvane;
using namespace corvane::test;

namespace {

struct PageSheetTest : ViewTest {};

TEST_F(PageSheetTest, LiesOverTheWholeWindowAndLetsItsContentGo) {
    QWidget window;
    auto* page = new QWidget;
    (new QVBoxLayout(&window))->addWidget(page);
    window.resize(600, 500);
    window.show();
    PageSheet sheet(page);
    QSignalSpy closed(&sheet, &PageSheet::closed);
    auto* content = new RecoveryCodesSheet({QStringLiteral("k3x9-77qa")});
    const QPointer<QWidget> watched(content);
    sheet.present(content);
    ASSERT_TRUE(sheet.isPresented());
    EXPECT_EQ(sheet.sheet()->parentWidget(), &window) << "a sheet in a scrolled page could show off screen";
    content->dismiss();
    EXPECT_FALSE(sheet.isPresented());
    EXPECT_EQ(closed.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

// A status-bar entry or a sign-out can take the page away while its sheet is up: the sheet goes
// with it, and a click where the scrim was reaches the window.
TEST_F(PageSheetTest, GoesWithThePageThatPresentedIt) {
    QWidget window;
    auto* page = new QWidget;
    (new QVBoxLayout(&window))->addWidget(page);
    window.resize(600, 500);
    window.show();
    auto* sheet = new PageSheet(page);
    auto* content = new RecoveryCodesSheet({QStringLiteral("k3x9-77qa")});
    const QPointer<QWidget> watched(content);
    sheet->present(content);
    const QPointer<BottomSheet> shown(sheet->sheet());
    delete page;
    EXPECT_TRUE(shown.isNull()) << "the sheet outlives its page and its flag";
    EXPECT_TRUE(watched.isNull());
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 40));
}

} // namespace
