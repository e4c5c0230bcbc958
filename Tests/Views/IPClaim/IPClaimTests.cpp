/*
 * Checks how a dedicated or residential IP is claimed or bought, from the plain decisions up to
 * the widgets that use them. The first tests call free functions with a fixed list of places and
 * need no widgets: which places are offered, which order is made, which text a failure gives. The
 * sheet tests then click a place and the main button on a preview model and read back the choice,
 * the error or the next sheet. What sets the outcomes apart is the ClaimKind, which picks the
 * family of places, the texts and whether the button leases or goes on to checkout.
 */
#include "Screens/IPClaim/IPClaimDecisions.h"
#include "Views/IPClaim/ClaimDedicatedIPView.h"
#include "Views/IPClaim/ClaimIPNotice.h"
#include "Views/IPClaim/ResidentialOfferSection.h"
#include "Views/Sheets/WindowSheets.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"
#include "Problems/APIProblem.h"

#include "Gallery.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

#include <stdexcept>

namespace corvane {
namespace {

// The country code comes from the first two letters of the place's code, in capitals: "de-fra"
// gives "DE". Codes passed here must therefore begin with the country.
Location place(const char* code, const char* city, const char* country, bool dedicated,
               std::optional<ResidentialOffer> residential) {
    Location location;
    location.code = QString::fromLatin1(code);
    location.city = QString::fromLatin1(city);
    location.country = QString::fromLatin1(country);
    location.countryCode = location.code.left(2).toUpper();
    location.supportsDedicated = dedicated;
    location.residential = residential;
    return location;
}

// One place for each case that matters: Frankfurt is dedicated only, New York is residential only,
// London has a residential offer that is not available, and Lagos has both but no provider name.
// The tests index into the list, so keep its order and add new places at the end.
const QList<Location>& places() {
    static const QList<Location> list{
        place("de-fra", "Frankfurt", "Germany", true, std::nullopt),
        place("us-nyc", "New York", "United States", false,
              ResidentialOffer{true, QStringLiteral("Spectrum")}),
        place("gb-lon", "London", "United Kingdom", true, ResidentialOffer{false, QStringLiteral("BT")}),
        place("ng-los", "Lagos", "Nigeria", true, ResidentialOffer{true, std::nullopt}),
    };
    return list;
}

// Keeps the order of the list, so the comparisons also check that filtering doesn't reorder
// places.
QStringList codes(const QList<Location>& locations) {
    QStringList out;
    for (const Location& l : locations)
        out.append(l.code);
    return out;
}

TEST(IPClaim, OfferedLocationsAndTheirRowsByFamily) {
    const QStringList dedicated{QStringLiteral("de-fra"), QStringLiteral("gb-lon"), QStringLiteral("ng-los")};
    // London is left out although it carries an offer, because the offer's flag is false. Lagos is
    // in both families.
    const QStringList residential{QStringLiteral("us-nyc"), QStringLiteral("ng-los")};
    for (ClaimKind kind : {ClaimKind::included, ClaimKind::extra, ClaimKind::buyExtra})
        EXPECT_EQ(codes(offeredLocations(places(), kind)), dedicated) << rawValue(kind).toStdString();
    for (ClaimKind kind : {ClaimKind::residential, ClaimKind::buyResidential})
        EXPECT_EQ(codes(offeredLocations(places(), kind)), residential) << rawValue(kind).toStdString();
    // The provider is added for a residential claim when it is known. Lagos has none and shows the
    // country alone, with no separator left over; New York shows the country alone when the kind
    // is not residential.
    EXPECT_EQ(claimRowDetail(places()[1], ClaimKind::residential),
              QStringLiteral("United States · Spectrum"));
    EXPECT_EQ(claimRowDetail(places()[3], ClaimKind::residential), QStringLiteral("Nigeria"));
    EXPECT_EQ(claimRowDetail(places()[1], ClaimKind::extra), QStringLiteral("United States"));
    EXPECT_EQ(claimKindFromRawValue(QStringLiteral("buyResidential")), ClaimKind::buyResidential);
    // Raw values are matched by case, so "Included" is not "included" and gives no kind.
    EXPECT_EQ(claimKindFromRawValue(QStringLiteral("Included")), std::nullopt);
    EXPECT_EQ(claimButtonLabel(ClaimKind::buyExtra, false), QStringLiteral("Continue to Payment"));
    // The second argument tells whether the claim is running, and the label then says so in place
    // of the action.
    EXPECT_EQ(claimButtonLabel(ClaimKind::buyExtra, true), QStringLiteral("Setting Up…"));
    EXPECT_EQ(claimButtonLabel(ClaimKind::residential, false), QStringLiteral("Get This IP"));
}

TEST(IPClaim, BuyKindsMakeTheirCheckoutOrder) {
    const auto residential =
        claimOrder(ClaimKind::buyResidential, QStringLiteral("USD"), QStringLiteral("us-nyc"));
    ASSERT_TRUE(residential);
    EXPECT_EQ(residential->kind, CheckoutOrder::Kind::residentialIP);
    // A residential order states a quantity of one, while an extra dedicated IP below leaves the
    // quantity unset. Fields that belong to other kinds of order stay empty.
    EXPECT_EQ(residential->quantity, 1);
    EXPECT_EQ(residential->locationCode, QStringLiteral("us-nyc"));
    EXPECT_EQ(residential->currency, QStringLiteral("USD"));
    const auto extra = claimOrder(ClaimKind::buyExtra, QStringLiteral("NGN"), QStringLiteral("de-fra"));
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->kind, CheckoutOrder::Kind::dedicatedIP);
    EXPECT_EQ(extra->quantity, std::nullopt);
    EXPECT_FALSE(extra->planCode || extra->interval || extra->addon || extra->memberCount);
    // A kind that is claimed and not bought makes no order, so callers must check the result
    // before using it.
    EXPECT_FALSE(claimOrder(ClaimKind::included, QStringLiteral("USD"), QStringLiteral("de-fra")));
}

TEST(IPClaim, LeaseFailuresByStatusAndKind) {
    // Wraps the problem as an exception pointer, the form in which leaseFailure() takes an error.
    const auto problem = [](const char* type, qint64 status) {
        return std::make_exception_ptr(APIProblem(QString::fromLatin1(type), QStringLiteral("No"), status));
    };
    const QString busy = QStringLiteral(
        "No dedicated IPs are free in that country right now. Pick another, or try again later.");
    const QString gone =
        QStringLiteral("No residential IPs are left in that country. Pick another, or try again later.");
    const QString fallback =
        QStringLiteral("Couldn't set up your dedicated IP. Check your connection and try again.");
    const QString unpaid =
        QStringLiteral("We haven't received this purchase yet. Wait a moment, then try again.");
    // The one failure here that isn't a text: the result holds either a ClaimStepUp or a message,
    // and this one asks for a further step.
    EXPECT_TRUE(std::holds_alternative<ClaimStepUp>(
        leaseFailure(problem("step_up_required", 403), ClaimKind::extra)));
    // A 409 means that no IP is free, and its text depends on the family: the residential kind
    // gets one text, included and extra share the other. A 402 says that the purchase hasn't
    // arrived. An unknown problem, or an exception that isn't an APIProblem, gets the general
    // text.
    const struct {
        std::exception_ptr error;
        ClaimKind kind;
        QString text;
    } cases[] = {
        {problem("payment_required", 402), ClaimKind::extra, unpaid},
        {problem("conflict", 409), ClaimKind::residential, gone},
        {problem("conflict", 409), ClaimKind::included, busy},
        {problem("conflict", 409), ClaimKind::extra, busy},
        {problem("other", 500), ClaimKind::residential, fallback},
        {std::make_exception_ptr(std::runtime_error("offline")), ClaimKind::included, fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::get<QString>(leaseFailure(c.error, c.kind)), c.text) << c.text.toStdString();
}

TEST(IPClaim, ClaimKindAndResidentialOfferOfTheAccount) {
    // An IP included in the plan comes first, even when an add-on is there too. Without one the
    // add-on decides the kind, and with neither there is nothing to claim.
    EXPECT_EQ(ipClaimKind(true, AddonCode::residentialIP), ClaimKind::included);
    EXPECT_EQ(ipClaimKind(false, AddonCode::residentialIP), ClaimKind::residential);
    EXPECT_EQ(ipClaimKind(false, AddonCode::extraIP), ClaimKind::extra);
    EXPECT_EQ(ipClaimKind(false, std::nullopt), std::nullopt);

    DedicatedIP datacenter;
    DedicatedIP home;
    home.kind = DedicatedIP::Kind::residential;
    const QList<Location> unavailableOnly{
        place("gb-lon", "London", "United Kingdom", true, ResidentialOffer{})};
    const QList<Location> noOffers{place("de-fra", "Frankfurt", "Germany", true, std::nullopt)};
    // A place that carries an offer is enough, even one built with defaults, and a dedicated IP of
    // the ordinary kind doesn't stand in the way.
    EXPECT_TRUE(offersResidentialIP(false, true, unavailableOnly, {datacenter}, std::nullopt));
    // Each of the next calls spoils one condition: the first flag is set, the second is not, no
    // place has an offer, a residential IP is held already, or the residential add-on is there. An
    // extra IP add-on, in the last call, changes nothing.
    EXPECT_FALSE(offersResidentialIP(true, true, places(), {}, std::nullopt));
    EXPECT_FALSE(offersResidentialIP(false, false, places(), {}, std::nullopt));
    EXPECT_FALSE(offersResidentialIP(false, true, noOffers, {}, std::nullopt));
    EXPECT_FALSE(offersResidentialIP(false, true, places(), {datacenter, home}, std::nullopt));
    EXPECT_FALSE(offersResidentialIP(false, true, places(), {}, AddonCode::residentialIP));
    EXPECT_TRUE(offersResidentialIP(false, true, places(), {}, AddonCode::extraIP));

    EXPECT_EQ(claimNoticeSymbol(ClaimKind::residential), QStringLiteral("house.fill"));
    EXPECT_EQ(claimNoticeSymbol(ClaimKind::included), QStringLiteral("star.fill"));
    EXPECT_EQ(claimNoticeTitle(ClaimKind::extra), QStringLiteral("Your new dedicated IP is ready"));
    // The first argument says whether the account has dedicated IPs and the second whether it can
    // buy them. When it can't, the button leads to the plans.
    EXPECT_EQ(residentialOfferTexts(true, true).title, QStringLiteral("Add a residential IP"));
    EXPECT_EQ(residentialOfferTexts(false, true).button, QStringLiteral("Add Residential IP"));
    EXPECT_TRUE(residentialOfferTexts(false, false).opensPlans);
    EXPECT_EQ(residentialOfferTexts(false, false).button, QStringLiteral("See Plans"));
}

class IPClaimSheetTest : public test::ViewTest {
protected:
    QAbstractButton* button(QWidget& root, const QString& name) {
        return root.findChild<QAbstractButton*>(name);
    }
    // Needs at least one place that offers a dedicated IP, since first() may not be called on an
    // empty list.
    QString firstDedicatedCode() {
        return offeredLocations(model->locations(), ClaimKind::included).first().code;
    }

    // The model is declared before the billing model, which is built from its billingHost().
    // Members are destroyed in reverse, so the billing model goes first.
    std::unique_ptr<AppModel> model = AppModel::preview();
    BillingModel billing{model->billingHost()};
};

// Picks a location, claims the plan's IP and sees the failure under the list with the choice kept.
TEST_F(IPClaimSheetTest, AFailedLeaseKeepsTheChoice) {
    ASSERT_FALSE(offeredLocations(model->locations(), ClaimKind::included).isEmpty());
    ClaimDedicatedIPView sheet(*model, billing, ClaimKind::included);
    // The main button stays off until a place is chosen.
    EXPECT_FALSE(button(sheet, QStringLiteral("claim.main"))->isEnabled());
    const QString code = firstDedicatedCode();
    button(sheet, QStringLiteral("claim.location.") + code)->click();
    EXPECT_EQ(sheet.chosen(), code);
    ASSERT_TRUE(button(sheet, QStringLiteral("claim.main"))->isEnabled());
    button(sheet, QStringLiteral("claim.main"))->click();
    // The claim runs on after the click, so the test lets events through until the sheet is no
    // longer busy, for at most ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.busy(); }, 10'000));
    EXPECT_EQ(sheet.error(),
              QStringLiteral("Couldn't set up your dedicated IP. Check your connection and try again."));
    // The choice and the button survive the failure, so the user can try again without picking the
    // place once more.
    EXPECT_EQ(sheet.chosen(), code);
    EXPECT_TRUE(button(sheet, QStringLiteral("claim.main"))->isEnabled());
}

TEST_F(IPClaimSheetTest, BuyingGoesOnToTheCheckoutOfTheChosenLocation) {
    // The last argument picks what is bought: false gives the extra dedicated IP.
    IPClaimSheet sheet(*model, billing, false);
    EXPECT_EQ(sheet.kind(), ClaimKind::buyExtra);
    const QString code = firstDedicatedCode();
    button(sheet, QStringLiteral("claim.location.") + code)->click();
    button(sheet, QStringLiteral("claim.main"))->click();
    const CheckoutOrder expected = *claimOrder(ClaimKind::buyExtra, billing.currency(), code);
    // The checkout is there as soon as the click returns, with no wait. Buying makes no lease
    // here: it hands the order, with the billing model's currency and the chosen place, to the
    // window's sheets.
    EXPECT_EQ(windowSheets(&sheet).current(), MacSheet::checkout(expected));
    EXPECT_FALSE(sheet.busy());
}

// The offer shows the texts it is given, in place; what its button opens is its page's to decide
// (the pages' tests click it).
TEST_F(IPClaimSheetTest, TheOfferShowsItsTextsAndTellsItsClick) {
    ResidentialOfferSection offer;
    int clicked = 0;
    QObject::connect(&offer, &ResidentialOfferSection::actionClicked, [&] { ++clicked; });
    // Looked up once, before the texts change. Finding the same pointer after the loop proves that
    // the button was updated and not made anew.
    QAbstractButton* action = button(offer, QStringLiteral("residentialOffer.action"));
    ASSERT_NE(action, nullptr);
    for (const ResidentialOfferTexts& texts :
         {residentialOfferTexts(true, true), residentialOfferTexts(false, false)}) {
        offer.setTexts(texts);
        QStringList shown;
        for (const Text* text : offer.findChildren<Text*>())
            shown.append(text->text());
        EXPECT_TRUE(shown.contains(texts.title)) << texts.title.toStdString();
        EXPECT_TRUE(shown.contains(texts.text)) << texts.text.toStdString();
        EXPECT_EQ(action->text(), texts.button);
    }
    EXPECT_EQ(button(offer, QStringLiteral("residentialOffer.action")), action) << "texts change in place";
    action->click();
    EXPECT_EQ(clicked, 1);
    // The click only sends the signal; the section opens no sheet of its own accord.
    EXPECT_EQ(windowSheets(&offer).current(), std::nullopt);
    int chosen = 0;
    // The notice takes a callback where the section has a signal, and one click runs it once.
    ClaimIPNotice notice(ClaimKind::included, [&] { ++chosen; });
    notice.click();
    EXPECT_EQ(chosen, 1);
}

TEST_F(IPClaimSheetTest, Gallery) {
    {
        // Each sheet lives in its own block, so it is gone before the next picture is made.
        ClaimDedicatedIPView sheet(*model, billing, ClaimKind::included);
        button(sheet, QStringLiteral("claim.location.") + firstDedicatedCode())->click();
        test::galleryShot(QStringLiteral("ipclaim-included-chosen"), &sheet, ClaimDedicatedIPView::kSize);
    }
    {
        // The sample locations carry no residential offer: the empty list.
        ClaimDedicatedIPView sheet(*model, billing, ClaimKind::residential);
        test::galleryShot(QStringLiteral("ipclaim-residential-none"), &sheet, ClaimDedicatedIPView::kSize);
    }
    {
        ClaimDedicatedIPView sheet(*model, billing, ClaimKind::extra);
        button(sheet, QStringLiteral("claim.location.") + firstDedicatedCode())->click();
        button(sheet, QStringLiteral("claim.main"))->click();
        // Waits for the claim to end, so the picture shows the error and not the busy state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.busy(); }, 10'000));
        test::galleryShot(QStringLiteral("ipclaim-extra-error"), &sheet, ClaimDedicatedIPView::kSize);
    }
    for (ClaimKind kind : {ClaimKind::included, ClaimKind::residential}) {
        // The notices are drawn and never clicked, so an empty callback is enough.
        ClaimIPNotice notice(kind, {});
        test::galleryShot(QStringLiteral("ipclaim-notice-") + rawValue(kind), &notice);
    }
    ResidentialOfferSection offer;
    // The texts follow from the preview account, by the same two questions that a page has to
    // answer: does it hold dedicated IPs, and can it buy them.
    offer.setTexts(residentialOfferTexts(!model->dedicatedIPs().isEmpty(), model->canBuyDedicatedIP()));
    test::galleryShot(QStringLiteral("ipclaim-residential-offer"), &offer);
}

} // namespace
} // namespace corvane
