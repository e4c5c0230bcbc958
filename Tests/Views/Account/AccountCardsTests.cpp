// The add-ons card and the recovery codes sheet.

#include "../Support/ServiceModel.h"
#include "Views/Sheets/WindowSheets.h"

#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Screens/Account/AccountOverviewScreen.h"
#include "Views/Account/AddonsCard.h"
#include "Views/Account/RecoveryCodesSheet.h"
#include "Views/Common/AccountComponents.h"

#include "Billing/MacSheets.h"
#include "Kit/Controls/Button.h"
#include "Model/PreviewData.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// Takes the location by value, so the caller's own copy stays without the offer. The offer's
// second member is left empty.
Location withResidential(Location location, bool available) {
    location.residential = ResidentialOffer{available, std::nullopt};
    return location;
}

// The second flag in each expected pair is the residential row. An offer brings that row even when
// it is not available, as the second case shows with {true, true}. A free or an inactive account
// gets neither row, whatever its locations offer.
TEST(AddonsCardRows, ShowForAnActivePaidAccountWithTheResidentialRowWhenAnyOfferExists) {
    const Location plain = PreviewData::locations().first();
    const struct {
        bool active;
        bool free;
        QList<Location> locations;
        AddonsCardRows rows;
    } cases[] = {
        {true, false, {plain}, {true, false}},
        {true, false, {plain, withResidential(plain, false)}, {true, true}},
        {true, true, {withResidential(plain, true)}, {false, false}},
        {false, false, {withResidential(plain, true)}, {false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addonsCardRows(c.active, c.free, c.locations), c.rows) << c.active << c.free;
}

TEST(ActionMessage, EqualOnlyWithTheSameTextAndLook) {
    EXPECT_EQ((ActionMessage{"Saved.", false}), (ActionMessage{"Saved.", false}));
    // Same text, different flag: the flag alone must make two messages unequal.
    EXPECT_NE((ActionMessage{"Saved.", false}), (ActionMessage{"Saved.", true}));
}

struct AccountCards : ViewTest {};

TEST_F(AccountCards, AddOpensTheIPPurchaseSheet) {
    ServiceModel served{ServiceModel::Sample::user};
    QList<Location> locations = PreviewData::locations();
    // Makes sure at least one location has an offer. The residential row depends on that, and
    // findChild returns null for a button that does not exist.
    locations[1] = withResidential(locations[1], true);
    served.model->setFetchedLocations(locations);
    served.model->setAccess(PreviewData::access());
    // Declared after the model and before the card, so destruction runs in reverse and the card
    // goes first, while what it was built from still exists.
    AccountOverviewScreen screen(*served.model);
    AddonsCard card(screen);
    render(&card, QSize(560, 200));
    card.findChild<CorvaneVPNButton*>("add-residential-ip")->click();
    EXPECT_EQ(windowSheets(&card).current(), MacSheet::buyIP(true));
    // Clicked while the first sheet is still current, so the new request has to replace it.
    card.findChild<CorvaneVPNButton*>("add-dedicated-ip")->click();
    EXPECT_EQ(windowSheets(&card).current(), MacSheet::buyIP(false));
    // Clears the request so that the picture is taken with no sheet current.
    windowSheets(&card).setCurrent(std::nullopt);
    galleryShot(QStringLiteral("addons-card"), &card);
}

TEST_F(AccountCards, TheRecoveryCodesAreCopiedMarkedSecretAndReturnCloses) {
    const QStringList codes{"k3x9-77qa", "a1b2-c3d4", "q7w8-e9r0"};
    RecoveryCodesSheet sheet(codes);
    render(&sheet, RecoveryCodesSheet::kSize);
    // The spy must exist before the key press, since it counts only signals emitted after it was
    // made.
    QSignalSpy closed(&sheet, &RecoveryCodesSheet::dismissRequested);
    auto* copy = sheet.findChild<CorvaneVPNButton*>("copy-all");
    copy->click();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Stops the test here on null, because the next lines dereference the pointer.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "k3x9-77qa\na1b2-c3d4\nq7w8-e9r0");
    // Clipboard managers that know this KDE format, such as Klipper, keep an entry marked "secret"
    // out of their history.
    EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    EXPECT_EQ(copy->text(), "Copied");
    // A second click must leave the label as it is, not toggle it back.
    copy->click();
    EXPECT_EQ(copy->text(), "Copied");
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(closed.count(), 1);
    // The clipboard belongs to the whole application, so the codes are removed before other tests
    // run.
    QGuiApplication::clipboard()->clear();
}

} // namespace
