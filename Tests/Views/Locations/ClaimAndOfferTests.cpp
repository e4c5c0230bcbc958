#include "../Support/Settle.h"
#include "Gallery.h"
#include "ViewTestSupport.h"
#include "Views/Sheets/WindowSheets.h"

#include "Screens/IPClaim/IPOffers.h"
#include "Views/DedicatedIPs/DedicatedIPsPage.h"
#include "Views/IPClaim/ClaimDedicatedIPView.h"
#include "Views/IPClaim/ClaimIPNotice.h"
#include "Views/IPClaim/ResidentialOfferSection.h"
#include "Views/Locations/LocationsPage.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Model/AppModel.h"
#include "Model/PreviewData.h"

#include "Kit/Look/Environment.h"
#include "Kit/Sheet/SheetHost.h"

#include <QCoreApplication>

using namespace corvane;
using corvane::test::galleryShot;
using corvane::test::ViewTest;

namespace {

using test::settle;

// A part the page shows: one made and left hidden shows no more than one not made.
bool shows(const QWidget* page, const QWidget* part) {
    return part && part->isVisibleTo(page);
}

// The claim notice the page shows, if any: a page may keep one of each kind and show the one that fits.
ClaimIPNotice* shownNotice(QWidget* page) {
    for (ClaimIPNotice* notice : page->findChildren<ClaimIPNotice*>())
        if (shows(page, notice))
            return notice;
    return nullptr;
}

bool showsOffer(QWidget* page) {
    return shows(page, page->findChild<ResidentialOfferSection*>());
}

QList<DedicatedIP> teamIPsOnly() {
    QList<DedicatedIP> ips;
    for (const DedicatedIP& ip : PreviewData::dedicatedIPs())
        if (!ip.owner.isPersonal())
            ips.append(ip);
    return ips;
}

// An active Plus account in a world where a residential IP can be had: its plan's IP is unclaimed
// while it holds only team addresses, and a residential IP is offered.
std::unique_ptr<AppModel> plusAccount() {
    auto model = AppModel::preview();
    Subscription plus;
    plus.planCode = QStringLiteral("plus");
    plus.status = Subscription::Status::active;
    model->setSubscription(plus);
    QList<Location> locations = PreviewData::locations();
    for (Location& location : locations)
        if (location.code == QStringLiteral("us-nyc"))
            location.residential = ResidentialOffer{true, QStringLiteral("Fibrelink")};
    model->setFetchedLocations(locations);
    model->setDedicatedIPs(teamIPsOnly());
    return model;
}

enum class PageKind { locations, dedicatedIPs };

class ClaimAndOfferTest : public ViewTest, public ::testing::WithParamInterface<PageKind> {
protected:
    std::unique_ptr<QWidget> page(const QString& search = {}) {
        std::unique_ptr<QWidget> made;
        if (GetParam() == PageKind::locations) {
            auto* locations = new LocationsPage(*model, billing);
            locations->setSearch(search);
            made.reset(locations);
        } else {
            made.reset(new DedicatedIPsPage(*model, billing));
        }
        made->resize(760, 1500);
        settle();
        return made;
    }

    std::unique_ptr<AppModel> model = plusAccount();
    BillingModel billing{model->billingHost()};
};

} // namespace

// The plan's own IP is unclaimed while the account holds only team addresses.
TEST_P(ClaimAndOfferTest, TheNoticeAndTheOfferFollowTheAccount) {
    ASSERT_TRUE(offersResidentialIP(*model));
    ASSERT_EQ(ipClaimKind(*model), ClaimKind::included);
    struct Case {
        const char* name;
        QList<DedicatedIP> ips;
        std::optional<ClaimKind> notice;
    };
    const Case cases[] = {
        {"team addresses only", teamIPsOnly(), ClaimKind::included},
        {"no address", {}, ClaimKind::included},
        {"a personal address", PreviewData::dedicatedIPs(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->setDedicatedIPs(c.ips);
        const auto shown = page();
        auto* notice = shownNotice(shown.get());
        EXPECT_EQ(notice ? std::optional(notice->kind()) : std::nullopt, c.notice);
        EXPECT_EQ(showsOffer(shown.get()), offersResidentialIP(*model));
        // With an IP to place, the empty card does not compete with the notice.
        if (GetParam() == PageKind::dedicatedIPs) {
            EXPECT_FALSE(shows(shown.get(), shown->findChild<QWidget*>("dedicatedEmptyAction")));
        }
    }
}

TEST_P(ClaimAndOfferTest, TheNoticeOpensTheClaimSheetOfItsKind) {
    model->setDedicatedIPs(teamIPsOnly());
    const auto shown = page();
    auto* notice = shownNotice(shown.get());
    ASSERT_NE(notice, nullptr);
    notice->click();
    auto* sheet = qobject_cast<ClaimDedicatedIPView*>(SheetHost::of(shown.get())->presentedContent());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->kind(), ClaimKind::included);
    EXPECT_EQ(windowSheets(shown.get()).current(), std::nullopt);
}

// The offer's button opens the purchase while the account can buy an IP, else the plans: as the
// account is at the click, whatever it was when the offer showed.
TEST_P(ClaimAndOfferTest, TheOfferOpensThePurchaseOrThePlans) {
    for (const bool canBuy : {true, false}) {
        SCOPED_TRACE(canBuy ? "can buy" : "can no longer buy");
        const auto shown = page();
        ASSERT_TRUE(showsOffer(shown.get()));
        if (!canBuy) {
            Subscription standard = *model->subscription();
            standard.planCode = QStringLiteral("standard");
            model->setSubscription(standard);
            model->setTeams({});
            ASSERT_FALSE(model->canBuyDedicatedIP());
        }
        auto* action = shown->findChild<ResidentialOfferSection*>()->findChild<QAbstractButton*>(
            QStringLiteral("residentialOffer.action"));
        ASSERT_NE(action, nullptr);
        action->click();
        settle();
        EXPECT_EQ(windowSheets(shown.get()).current(), canBuy ? MacSheet::buyIP(true) : MacSheet::plans());
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ClaimAndOfferTest,
                         ::testing::Values(PageKind::locations, PageKind::dedicatedIPs));

using ClaimAndOfferPages = ViewTest;

// A search, even of one space, leaves out what is not a search result.
TEST_F(ClaimAndOfferPages, ASearchOnLocationsHidesTheNoticeAndTheOffer) {
    auto model = plusAccount();
    BillingModel billing{model->billingHost()};
    LocationsPage page(*model, billing);
    page.setSearch(QStringLiteral(" "));
    settle();
    EXPECT_EQ(shownNotice(&page), nullptr);
    EXPECT_FALSE(showsOffer(&page));
}

TEST_F(ClaimAndOfferPages, Gallery) {
    auto model = plusAccount();
    BillingModel billing{model->billingHost()};
    {
        LocationsPage page(*model, billing);
        EnvironmentValues::setFixedNow(&page, PreviewData::now());
        settle();
        galleryShot(QStringLiteral("locations-claim-and-offer"), &page, QSize(760, 1700));
    }
    {
        DedicatedIPsPage page(*model, billing);
        EnvironmentValues::setFixedNow(&page, PreviewData::now());
        settle();
        galleryShot(QStringLiteral("dedicated-ips-claim-and-offer"), &page, QSize(760, 1500));
    }
    model->setDedicatedIPs({});
    DedicatedIPsPage page(*model, billing);
    settle();
    galleryShot(QStringLiteral("dedicated-ips-empty-claim"), &page, QSize(760, 900));
}
