// The application-wide sheets: the router's value decides what shows over the main window, and a
// sheet closed from inside sets the router back.

#include "Views/Main/SheetPresenter.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Shell/MainWindow.h"

#include "Billing/BillingModel.h"
#include "Billing/CheckoutOrderTexts.h"
#include "Billing/MacSheets.h"
#include "Model/AppModel.h"
#include "Model/PreviewData.h"

#include "Gallery.h"
#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Sheet/SheetHost.h"
#include "ViewTestSupport.h"

#include <QLabel>
#include <QLayout>
#include <QTest>

namespace corvane {
namespace {

// Drives a real presenter through a router and compares three views of the result: the router's
// current value, what the presenter says is shown, and what the host presents. Requests go in by
// setCurrent; a sheet goes again by an emptied router, by closeSheet or Escape from inside, or
// with its presenter. The fixture readies the model, the router and a visible window, but each
// test makes its own presenter, because the moment it is made matters to some of them. Tests with
// one window pass the fixture's router; the test with two lets each presenter find its own.
class SheetPresenterTest : public test::ViewTest {
protected:
    std::unique_ptr<AppModel> model = AppModel::preview();
    // Built from the model's billing host, so it has to stay below the model: members are made in
    // this order and destroyed in reverse.
    BillingModel billing{model->billingHost()};
    MacSheets sheets;
    QWidget window;
    QWidget* content = new QWidget(&window);

    void SetUp() override {
        test::ViewTest::SetUp();
        window.resize(880, 600);
        window.show();
    }
    // Asked for through the same content the presenter gets, so that test and presenter look at
    // one host.
    SheetHost* host() { return SheetHost::of(content); }
};

TEST_F(SheetPresenterTest, TheRoutersValueOpensReplacesAndClosesTheSheet) {
    SheetPresenter presenter(*model, billing, content, sheets);
    EXPECT_FALSE(host()->isPresented());

    sheets.setCurrent(MacSheet::plans());
    ASSERT_TRUE(host()->isPresented());
    // Kept for its address alone: the same value must leave this widget in place, another value
    // must present a different one.
    QWidget* plans = host()->presentedContent();
    ASSERT_NE(plans, nullptr);
    EXPECT_EQ(presenter.shown(), MacSheet::plans());

    // The same value again is the same sheet, not a new one.
    sheets.setCurrent(MacSheet::plans());
    EXPECT_EQ(host()->presentedContent(), plans);

    sheets.setCurrent(MacSheet::buyIP(true));
    EXPECT_EQ(presenter.shown(), MacSheet::buyIP(true));
    EXPECT_NE(host()->presentedContent(), plans);
    // Same kind of sheet, other argument: a presenter that compared kinds only would stay at
    // buyIP(true).
    sheets.setCurrent(MacSheet::buyIP(false));
    EXPECT_EQ(presenter.shown(), MacSheet::buyIP(false));
    // If the replaced sheet's going were taken for a close from inside, the router would be
    // emptied here and the new request lost.
    EXPECT_EQ(sheets.current(), MacSheet::buyIP(false));

    sheets.setCurrent(std::nullopt);
    EXPECT_FALSE(host()->isPresented());
    EXPECT_FALSE(presenter.shown().has_value());
}

TEST_F(SheetPresenterTest, ASheetClosedFromInsideClearsTheRouterSoItCanOpenAgain) {
    SheetPresenter presenter(*model, billing, content, sheets);
    sheets.setCurrent(MacSheet::team(PreviewData::team()));
    // Nothing here touches the router, so its value can only go as a result of the sheet's
    // closing.
    closeSheet(host()->presentedContent());
    EXPECT_FALSE(sheets.current().has_value());

    // The value from before the close. Had the router kept it, this would be a repeat, which opens
    // nothing new.
    sheets.setCurrent(MacSheet::team(PreviewData::team()));
    EXPECT_TRUE(host()->isPresented());
    EXPECT_EQ(presenter.shown(), MacSheet::team(PreviewData::team()));
    EXPECT_NE(presenter.shownContent(), nullptr);
}

TEST_F(SheetPresenterTest, ARequestWhileTheContentIsHiddenWaitsUntilItShows) {
    // Hiding and request both come before the presenter, so no change reaches it later: it has to
    // read the waiting value from the router itself.
    window.hide();
    sheets.setCurrent(MacSheet::status());
    SheetPresenter presenter(*model, billing, content, sheets);
    EXPECT_FALSE(presenter.shown().has_value());
    // Showing the window shows its child content too. No events are processed before the checks,
    // so the sheet must open within this call.
    window.show();
    EXPECT_EQ(presenter.shown(), MacSheet::status());
    EXPECT_TRUE(host()->isPresented());
}

// Each window has its own router and host: a sheet asked for in one never shows in the other, and
// a content placed in its window after the presenter was made follows that window's router.
TEST_F(SheetPresenterTest, TwoWindowsEachShowTheirOwnSheets) {
    // Declared ahead of the presenters, so that they are destroyed first, while the content inside
    // it still lives.
    QWidget other;
    auto* otherContent = new QWidget;
    // No router is passed to these two: each goes by the one windowSheets gives for its content,
    // and the fixture's own router plays no part.
    SheetPresenter first(*model, billing, content);
    SheetPresenter second(*model, billing, otherContent);
    otherContent->setParent(&other);
    other.resize(880, 600);
    other.show();
    ASSERT_NE(&windowSheets(content), &windowSheets(otherContent));
    ASSERT_NE(SheetHost::of(content), SheetHost::of(otherContent));

    windowSheets(content).setCurrent(MacSheet::plans());
    EXPECT_EQ(first.shown(), MacSheet::plans());
    EXPECT_FALSE(second.shown().has_value());
    EXPECT_FALSE(SheetHost::of(otherContent)->isPresented());

    windowSheets(otherContent).setCurrent(MacSheet::status());
    EXPECT_EQ(second.shown(), MacSheet::status());
    EXPECT_EQ(first.shown(), MacSheet::plans()) << "the other window's sheet stays";

    closeSheet(SheetHost::of(otherContent)->presentedContent());
    EXPECT_FALSE(windowSheets(otherContent).current().has_value());
    EXPECT_EQ(windowSheets(content).current(), MacSheet::plans());
}

// A presenter that went is told nothing more: its window shows no sheet it would have made.
TEST_F(SheetPresenterTest, APresenterThatWentShowsNothingMore) {
    // On the heap, so that it can go mid-test while window, content and router stay.
    auto* presenter = new SheetPresenter(*model, billing, content, sheets);
    sheets.setCurrent(MacSheet::plans());
    ASSERT_TRUE(host()->isPresented());
    delete presenter;
    EXPECT_FALSE(host()->isPresented()) << "the sheet outlived its presenter";
    // Carries out the deletions still waiting from deleteLater, so the next request meets a host
    // whose old sheet is really gone. The check above comes first because closing must not depend
    // on them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sheets.setCurrent(MacSheet::status());
    EXPECT_FALSE(host()->isPresented()) << "no presenter, no sheet";
}

// Tall sheets in the smallest main window: the sheet stays inside the window, its title and its way
// out in view, its parts scrolling under them; Escape closes it as a click beside it would.
TEST_F(SheetPresenterTest, TallSheetsFitTheSmallestWindowWithTitleAndDoneInView) {
    window.resize(MainWindow::kMinimumSize);
    // No layout holds the content, so it doesn't follow the window's new size by itself.
    content->resize(window.size());
    // Only an active window has a focus widget, which the Escape at the end of each case is sent
    // to.
    window.activateWindow();
    SheetPresenter presenter(*model, billing, content, sheets);
    const CheckoutOrder devices{.kind = CheckoutOrder::Kind::addon,
                                .currency = QStringLiteral("USD"),
                                .addon = AddonCode::extraDevices,
                                .quantity = 5};
    struct Case {
        MacSheet sheet;
        QString title; // its text or its name
        QString done;
    };
    // The first four titles are found by their text, the last three by the label's object name.
    // Checkout's way out is its cancel button; the others have "done".
    const Case cases[] = {
        {MacSheet::billing(), QStringLiteral("Billing"), QStringLiteral("done")},
        {MacSheet::team(PreviewData::team()), PreviewData::team().name, QStringLiteral("done")},
        {MacSheet::checkout(devices), CheckoutOrderTexts::title(devices), QStringLiteral("checkout.cancel")},
        {MacSheet::status(), QStringLiteral("Service status"), QStringLiteral("done")},
        {MacSheet::plans(), QStringLiteral("sheetTitle"), QStringLiteral("done")},
        {MacSheet::downloads(), QStringLiteral("sheetTitle"), QStringLiteral("done")},
        {MacSheet::help(), QStringLiteral("sheetTitle"), QStringLiteral("done")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        sheets.setCurrent(c.sheet);
        QWidget* shown = host()->presentedContent();
        ASSERT_NE(shown, nullptr);
        // Layout changes travel as posted events. They are delivered and the panel's layout is
        // activated before anything is measured, or the rectangles below could be those of an
        // unfinished layout.
        QCoreApplication::sendPostedEvents();
        host()->sheet()->panel()->layout()->activate();
        const QRect inside = window.rect();
        const QWidget* panel = host()->sheet()->panel();
        EXPECT_TRUE(inside.contains(QRect(panel->mapTo(&window, QPoint()), panel->size())));
        EXPECT_LE(shown->width(), panel->width());
        QLabel* title = nullptr;
        // Takes the first match not hidden within the sheet, since the same text may stand in
        // several labels.
        for (QLabel* label : shown->findChildren<QLabel*>())
            if (!title && (label->text() == c.title || label->objectName() == c.title) &&
                label->isVisibleTo(shown))
                title = label;
        ASSERT_NE(title, nullptr);
        auto* done = shown->findChild<QWidget*>(c.done);
        ASSERT_NE(done, nullptr);
        for (QWidget* part : {static_cast<QWidget*>(title), done}) {
            const QRect at(part->mapTo(&window, QPoint()), part->size());
            EXPECT_TRUE(inside.contains(at)) << part->objectName().toStdString();
            EXPECT_TRUE(QRect(panel->mapTo(&window, QPoint()), panel->size()).contains(at));
        }
        // The tallest sheet, and the one whose rows wrap, as the window shows them.
        const QString picture = c.sheet == MacSheet::billing() ? QStringLiteral("tall-sheet-small-window")
                                : c.sheet == MacSheet::help()  ? QStringLiteral("help-sheet-small-window")
                                                               : QString();
        // Billing and help alone have pictures, one per scheme: billing gives
        // "tall-sheet-small-window-light", then "tall-sheet-small-window-dark".
        if (!picture.isEmpty())
            for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
                useScheme(scheme);
                const QString name =
                    scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
                test::expectPicture(QStringLiteral("%1-%2").arg(picture, name),
                                    test::render(&window, window.size()));
            }
        // Sent where typing would land, or to the content when nothing has the focus. The next
        // case relies on this having emptied both host and router.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shown, Qt::Key_Escape);
        EXPECT_FALSE(host()->isPresented());
        EXPECT_FALSE(sheets.current().has_value());
    }
}

} // namespace
} // namespace corvane
