// The application-wide sheets: the router's value decides what shows over the main window, and a
// sheet closed from inside sets the router back.

#include "Views/Sheets/SheetPresenter.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Model/AppModel.h"
#include "Model/PreviewData.h"

#include "Kit/Sheet/SheetHost.h"
#include "ViewTestSupport.h"

namespace corvane {
namespace {

class SheetPresenterTest : public test::ViewTest {
protected:
    std::unique_ptr<AppModel> model = AppModel::preview();
    BillingModel billing{model->billingHost()};
    MacSheets sheets;
    QWidget window;
    QWidget* content = new QWidget(&window);

    void SetUp() override {
        test::ViewTest::SetUp();
        window.resize(880, 600);
        window.show();
    }
    SheetHost* host() { return SheetHost::of(content); }
};

TEST_F(SheetPresenterTest, TheRoutersValueOpensReplacesAndClosesTheSheet) {
    SheetPresenter presenter(*model, billing, content, sheets);
    EXPECT_FALSE(host()->isPresented());

    sheets.setCurrent(MacSheet::plans());
    ASSERT_TRUE(host()->isPresented());
    QWidget* plans = host()->presentedContent();
    ASSERT_NE(plans, nullptr);
    EXPECT_EQ(presenter.shown(), MacSheet::plans());

    // The same value again is the same sheet, not a new one.
    sheets.setCurrent(MacSheet::plans());
    EXPECT_EQ(host()->presentedContent(), plans);

    sheets.setCurrent(MacSheet::buyIP(true));
    EXPECT_EQ(presenter.shown(), MacSheet::buyIP(true));
    EXPECT_NE(host()->presentedContent(), plans);
    sheets.setCurrent(MacSheet::buyIP(false));
    EXPECT_EQ(presenter.shown(), MacSheet::buyIP(false));
    EXPECT_EQ(sheets.current(), MacSheet::buyIP(false));

    sheets.setCurrent(std::nullopt);
    EXPECT_FALSE(host()->isPresented());
    EXPECT_FALSE(presenter.shown().has_value());
}

TEST_F(SheetPresenterTest, ASheetClosedFromInsideClearsTheRouterSoItCanOpenAgain) {
    SheetPresenter presenter(*model, billing, content, sheets);
    sheets.setCurrent(MacSheet::team(PreviewData::team()));
    host()->dismiss();
    EXPECT_FALSE(sheets.current().has_value());

    sheets.setCurrent(MacSheet::team(PreviewData::team()));
    EXPECT_TRUE(host()->isPresented());
    EXPECT_EQ(presenter.shown(), MacSheet::team(PreviewData::team()));
    EXPECT_NE(presenter.shownContent(), nullptr);
}

TEST_F(SheetPresenterTest, ARequestWhileTheContentIsHiddenWaitsUntilItShows) {
    window.hide();
    sheets.setCurrent(MacSheet::status());
    SheetPresenter presenter(*model, billing, content, sheets);
    EXPECT_FALSE(presenter.shown().has_value());
    window.show();
    EXPECT_EQ(presenter.shown(), MacSheet::status());
    EXPECT_TRUE(host()->isPresented());
}

} // namespace
} // namespace corvane
