/*
 * Runs the devices page against a local HTTP server to check when a removal is sent, what the page
 * shows meanwhile and how add-ons reach the checkout. A removal starts with a click in a row,
 * waits out an undo window measured on a manual clock, and then becomes a DELETE. Holding that
 * DELETE on the server lets a test inspect the time between the call and its answer. Queued events
 * are processed after most steps, because the page may catch up with the removal's state through
 * the event loop.
 */
#include "../Support/ServiceModelFixture.h"
#include "Views/Sheets/WindowSheets.h"

#include "Gallery.h"

#include "Billing/MacSheets.h"

#include <QJsonArray>
#include <QJsonObject>

#include "DevicesPage.h"
#include "Screens/Devices/DeviceRemoval.h"
#include "Support/ManualClock.h"
#include "Views/Devices/DevicesView.h"

#include "AwaitTask.h"
#include "Kit/Controls/Button.h"
#include "Kit/Disclosure/ExpandableList.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

constexpr int kTimeoutMs = 10000;
const ScriptedResponse kNoContent{204, {}, {}, {}};

class DeviceRemovalServiceTest : public ServiceModelTest {
protected:
    static QStringList listed(const DevicesView& view) { return view.list()->listed(); }
    // Looks at the count first, because a request that came in before the spy existed would give
    // no further signal. The loop checks again after each request of whatever kind, so the ten
    // seconds start over every time. It returns false once a full ten seconds pass without a
    // request.
    bool waitForRequest(const char* method, const QString& path) {
        if (count(method, path) > 0)
            return true;
        QSignalSpy spy(&server, &LocalHTTPServer::requestReceived);
        while (spy.wait(kTimeoutMs))
            if (count(method, path) > 0)
                return true;
        return false;
    }
    // Starts at the real time but moves only when a test advances it, so an undo window ends
    // without waiting.
    ManualClock clock{QDateTime::currentDateTimeUtc()};
};

TEST_F(DeviceRemovalServiceTest, UndoIsOfferedOnlyUntilTheCallStarts) {
    // With the sample devices listed as mac-1, ios-1, win-1, and-1, row 3 is and-1, the device in
    // this path.
    const QString path = QStringLiteral("/v1/devices/and-1");
    server.on("DELETE", path, kNoContent);
    // Without the hold the answer could arrive before the removing stage is inspected.
    server.hold("DELETE", path);
    DevicesView view(*model, *billing, clock);

    clickInRow(view, 3, QStringLiteral("device.remove"));
    QCoreApplication::processEvents();
    ASSERT_FALSE(view.undoButton()->isHidden());

    // Advancing by exactly the window is enough to end it and start the call.
    clock.advance(DeviceRemoval::undoWindow);
    ASSERT_TRUE(waitForRequest("DELETE", path));
    QCoreApplication::processEvents();
    // The call is under way: no Undo, and the device is not shown as restored.
    EXPECT_EQ(view.removal()->stage(), DeviceRemoval::Stage::removing);
    ASSERT_FALSE(view.undoBanner()->isHidden());
    EXPECT_TRUE(view.undoButton()->isHidden());
    // The button is hidden by now, so undo is called directly: it must not bring and-1 back while
    // its DELETE is under way.
    view.removal()->undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(view), (QStringList{"mac-1", "ios-1", "win-1"}));
    galleryShot(QStringLiteral("devices-removing"), &view, QSize(760, 760));

    // Its answer ends the removal quietly: no load error, the banner goes.
    QSignalSpy changed(view.removal(), &DeviceRemoval::changed);
    // The spy is attached before the release, so the change that the answer causes cannot slip
    // past it.
    server.release("DELETE", path);
    ASSERT_TRUE(changed.wait(kTimeoutMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.removal()->stage(), DeviceRemoval::Stage::none);
    EXPECT_TRUE(view.undoBanner()->isHidden());
    EXPECT_FALSE(model->loadError().has_value());
    // Still one DELETE: the late undo and the answer caused no repeat.
    EXPECT_EQ(count("DELETE", path), 1);
}

TEST_F(DeviceRemovalServiceTest, RemovingAnotherDeviceKeepsTheOneUnderWayHidden) {
    const QString first = QStringLiteral("/v1/devices/and-1");
    server.on("DELETE", first, kNoContent);
    server.hold("DELETE", first);
    DevicesView view(*model, *billing, clock);
    clickInRow(view, 3, QStringLiteral("device.remove"));
    QCoreApplication::processEvents();
    clock.advance(DeviceRemoval::undoWindow);
    ASSERT_TRUE(waitForRequest("DELETE", first));
    QCoreApplication::processEvents();

    // The second removal takes the banner; the first device's call has not returned yet.
    clickInRow(view, 2, QStringLiteral("device.remove"));
    QCoreApplication::processEvents();
    // With and-1 already hidden the rows were mac-1, ios-1, win-1, so the click in row 2 took
    // win-1. Both devices are now out of the list, though only win-1 is pending.
    EXPECT_EQ(listed(view), (QStringList{"mac-1", "ios-1"}));
    ASSERT_TRUE(view.removal()->pending().has_value());
    EXPECT_EQ(view.removal()->pending()->id, QStringLiteral("win-1"));
    // Undo is offered again because it now concerns win-1, whose own window has just begun.
    EXPECT_FALSE(view.undoButton()->isHidden());

    // The first call's answer leaves the waiting one alone.
    QSignalSpy changed(view.removal(), &DeviceRemoval::changed);
    server.release("DELETE", first);
    ASSERT_TRUE(changed.wait(kTimeoutMs));
    QCoreApplication::processEvents();
    // The clock has not moved since the second click, so win-1 must still be inside its window. An
    // answer for and-1 that reset the shared stage would show up here as none.
    EXPECT_EQ(view.removal()->stage(), DeviceRemoval::Stage::waiting);
    EXPECT_EQ(view.removal()->pending()->id, QStringLiteral("win-1"));
    EXPECT_FALSE(listed(view).contains(QStringLiteral("win-1")));
}

TEST_F(DeviceRemovalServiceTest, UndoInTimeSendsNothing) {
    const QString path = QStringLiteral("/v1/devices/and-1");
    server.on("DELETE", path, kNoContent);
    DevicesView view(*model, *billing, clock);
    clickInRow(view, 3, QStringLiteral("device.remove"));
    QCoreApplication::processEvents();
    view.undoButton()->click();
    QCoreApplication::processEvents();
    // Twice the window, so a timer that undo had left running would certainly have fired by now.
    clock.advance(DeviceRemoval::undoWindow * 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(view), (QStringList{"mac-1", "ios-1", "win-1", "and-1"}));
    EXPECT_EQ(count("DELETE", path), 0);
    EXPECT_EQ(view.removal()->stage(), DeviceRemoval::Stage::none);
}

// A sign-out takes the page away while a removal waits for its undo window to end. The removal
// still goes out, but only once the page and whatever held it are gone: a failure that the model
// announces must never reach a parent that is half destroyed.
TEST_F(DeviceRemovalServiceTest, ARemovalThatOutlivesItsPageIsSentOnlyAfterThePageHasGone) {
    // The owner stands in for whatever holds the page. The view is its child, so resetting the
    // owner deletes both, and the raw view pointer must not be used after that.
    auto owner = std::make_unique<QWidget>();
    auto* view = new DevicesView(*model, *billing, clock, owner.get());
    clickInRow(*view, 3, QStringLiteral("device.remove"));
    QCoreApplication::processEvents();
    ASSERT_EQ(view->removal()->stage(), DeviceRemoval::Stage::waiting);

    // Without a session the call fails before it leaves, and the model says so.
    corvane::test::await(service.session->signOut());
    // Attached after the sign-out, so that load error changes made by signing out are not counted.
    QSignalSpy loadError(model.get(), &AppModel::loadErrorChanged);
    // The page is destroyed with and-1 still waiting, as the clock was never advanced.
    owner.reset();
    EXPECT_EQ(loadError.count(), 0) << "the model changed while the page was being destroyed";
    ASSERT_TRUE(ServiceModel::eventually([&] { return loadError.count() > 0; }))
        << "the removal was dropped with its page";
}

TEST_F(DeviceRemovalServiceTest, ThePageLoadsTheAddOnsWhenShownAndAddOpensTheCheckout) {
    // The plan code has to be among the add-on's availableOn codes below, which list plus.
    Subscription plus{.planCode = QStringLiteral("plus"), .status = Subscription::Status::active};
    plus.billing =
        BillingDetails{.amount = Money{999, QStringLiteral("USD")}, .renewMethod = QStringLiteral("card")};
    model->setSubscription(plus);
    // An add-on priced at 200 minor units, which is 2.00 USD. Its code, extra_devices, is what the
    // checkout order below carries as AddonCode::extraDevices.
    const QJsonObject extra{{"amountMinor", 200},
                            {"appStoreProducts", QJsonArray{}},
                            {"availableOn", QJsonArray{"plus"}},
                            {"code", "extra_devices"},
                            {"currency", "USD"},
                            {"description", "Five more devices"},
                            {"interval", "month"},
                            {"name", "More devices"}};
    server.on("GET", QStringLiteral("/v1/plans/addons"),
              ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", QJsonArray{extra}}})));

    DevicesView view(*model, *billing, clock);
    // Building the page is not enough to show the offer: the add-ons are loaded when the page is
    // shown.
    EXPECT_TRUE(view.offerCard()->isHidden());
    // The spy must exist before show(), which sets off the load it waits for.
    QSignalSpy addons(billing.get(), &BillingModel::addonsChanged);
    view.show();
    ASSERT_TRUE(addons.wait(kTimeoutMs));
    QCoreApplication::processEvents();
    ASSERT_FALSE(view.offerCard()->isHidden());
    EXPECT_TRUE(view.addButton()->isEnabled());
    galleryShot(QStringLiteral("devices-offer"), &view, QSize(760, 760));

    // Clears the window's current sheet, so the checkout found after the click can only come from
    // that click.
    windowSheets(&view).setCurrent(std::nullopt);
    view.addButton()->click();
    EXPECT_EQ(windowSheets(&view).current(),
              MacSheet::checkout(CheckoutOrder{.kind = CheckoutOrder::Kind::addon,
                                               .currency = QStringLiteral("USD"),
                                               .addon = AddonCode::extraDevices,
                                               .quantity = 1}));
    // Leaves no sheet set when the view goes out of scope.
    windowSheets(&view).setCurrent(std::nullopt);
}

} // namespace
} // namespace corvane::test
