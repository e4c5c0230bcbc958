#include "../Support/CensusMoments.h"
#include "../Support/SampleFreeTier.h"
#include "../Support/ServiceModel.h"
#include "../Support/Settle.h"
#include "AwaitTask.h"
#include "Gallery.h"
#include "ScreenMoments.h"
#include "ViewTestSupport.h"
#include "WidgetCensus.h"

#include "Views/Connect/ConnectButton.h"
#include "Views/Connect/ConnectPage.h"
#include "Views/Connect/ConnectionDetails.h"
#include "Views/Connect/LocationPicker.h"
#include "Views/Locations/PlaceListView.h"
#include "Views/Locations/PlacePieces.h"

#include "Billing/MacSheets.h"
#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"

#include "Kit/Components/CopyField.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Look/Environment.h"
#include "Kit/Notices/Snackbar.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Text/Text.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace corvane;
using corvane::test::connectedSinceOneHour;
using corvane::test::galleryShot;
using corvane::test::ManualTimerSource;
using corvane::test::ServiceModel;
using corvane::test::ViewTest;

namespace {

using ConnectPageTest = test::ViewTest;

// A model in the ready phase whose own device is "mac-1". The caller owns it and the page takes it
// by reference, so each test declares the model first and it outlives the page.
std::unique_ptr<AppModel> previewModel(ConnectionState state = ConnectionState::disconnected()) {
    return AppModel::preview(std::move(state), AppModel::Phase::ready, QStringLiteral("mac-1"),
                             AppPlatform::preview(QStringLiteral("computer")));
}

using test::settle;

// Clicks the centre of the widget and lets the page settle, so the outcome can be checked on
// return. A null widget fails the test but ends only this helper: the calling test goes on.
void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
}

// Finds a descendant by object name and type, and gives null when either does not match.
template <typename T> T* named(QWidget* root, const QString& name) {
    return root->findChild<T*>(name);
}

} // namespace

TEST_F(ConnectPageTest, ClickingTheButtonConnectsAndDisconnects) {
    ServiceModel service;
    // The service has to be prepared before the click, because the click sets off the
    // configuration request.
    service.prepareConnecting();
    AppModel& model = *service.model;
    ConnectPage page(model);
    page.resize(760, 900);
    click(page.connectButton());
    // The state changes with the click itself, before any configuration has come back. The place
    // is entered in the recents at the same point.
    EXPECT_TRUE(model.connectionState().is<ConnectionState::Connecting>());
    ASSERT_FALSE(model.preferences().recents().isEmpty());
    EXPECT_EQ(model.preferences().recents().first(), *model.target());
    EXPECT_EQ(page.titleText()->fullText(), "Connecting to London, United Kingdom");
    // The model asks for the chosen address's configuration and starts the tunnel on it.
    ASSERT_TRUE(ServiceModel::eventually([&] { return service.tunnelStarted(); }));
    // Exactly one request: a click must not ask twice. It has to carry both the location and the
    // dedicated address of the chosen target, since a location alone would not select that
    // address.
    ASSERT_EQ(service.configRequests().size(), 1);
    const QJsonObject body = service.configRequests().first().json().object();
    EXPECT_EQ(body.value("locationCode").toString(), PreviewData::target().locationCode());
    EXPECT_EQ(body.value("dedicatedIpId").toString(), "d1");
    EXPECT_TRUE(model.connectionState().is<ConnectionState::Connecting>());

    // The same button pressed while still connecting gives the attempt up, and the title returns
    // to its idle wording.
    click(page.connectButton());
    EXPECT_TRUE(model.connectionState().is<ConnectionState::Disconnected>());
    EXPECT_EQ(page.titleText()->fullText(), "Click to connect");
}

TEST_F(ConnectPageTest, WithoutATargetTheButtonOpensThePickerAndAPickSelects) {
    auto model = previewModel();
    model->setTarget(std::nullopt);
    ConnectPage page(*model);
    page.resize(760, 900);
    settle();
    EXPECT_EQ(page.titleText()->fullText(), "Choose where to connect");
    // Having no target is not reported as a problem: the title alone asks for a choice, and the
    // button leads to it.
    EXPECT_EQ(page.snackbar(), nullptr);
    click(page.connectButton());
    // The click must open the picker and nothing else. A connection with no target would have
    // nowhere to go.
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Disconnected>());
    ASSERT_TRUE(page.isChoosing());
    auto* picker = qobject_cast<LocationPicker*>(page.pickerSheet()->content());
    ASSERT_NE(picker, nullptr);
    // The row is clicked through the list's viewport at the rectangle the picker gives for it, so
    // the test does not need a widget for each row.
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {},
                      picker->rowRect("pickerSmart").center());
    settle();
    // One click both sets the target and closes the picker.
    EXPECT_EQ(model->target(), ConnectTarget::smart());
    EXPECT_FALSE(page.isChoosing());
}

// A screen reader reads the place card as the words it shows, not as an unnamed button.
TEST_F(ConnectPageTest, ThePlaceCardReadsAsThePlaceItShows) {
    auto model = previewModel();
    ConnectPage page(*model);
    page.resize(760, 900);
    settle();
    ASSERT_NE(page.placeCard(), nullptr);
    QStringList shown;
    // The page is never shown, so isVisible() would be false for every text. isVisibleTo() asks
    // instead whether a text would show if the card did, which leaves out the ones hidden on
    // purpose.
    for (Text* text : page.placeCard()->findChildren<Text*>())
        if (text->isVisibleTo(page.placeCard()))
            shown.append(text->fullText());
    // Guards the two fixed indexes below. Texts "A", "B" and "C" are expected to be read as "A B,
    // C", and the comma part falls away when there is no third one.
    ASSERT_GE(shown.size(), 2);
    QString expected = shown[0] + QLatin1Char(' ') + shown[1];
    if (shown.size() > 2)
        expected += QStringLiteral(", ") + shown[2];
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page.placeCard())->text(QAccessible::Name), expected);
}

TEST_F(ConnectPageTest, ClosedBlockerStaysClosedUntilTheButtonIsPressed) {
    auto model = previewModel();
    model->simulateNoPlan(std::nullopt);
    ConnectPage page(*model);
    ManualTimerSource timers;
    // The page takes its timers from here, so time passes only when the test calls advance() and
    // five seconds cost nothing.
    page.setTimerSource(&timers);
    settle();
    ASSERT_NE(page.snackbar(), nullptr);
    EXPECT_EQ(page.currentSnackbarKey(), "noPlan");
    click(page.snackbar()->closeButton());
    EXPECT_EQ(page.snackbar(), nullptr);
    // Closing the notice does not remove the cause: the title goes on saying that there is no
    // plan.
    EXPECT_EQ(page.titleText()->fullText(), "No active plan");

    // Pressing the button while blocked brings the closed notice back, since the person has asked
    // again and needs the reason.
    click(page.connectButton());
    ASSERT_NE(page.snackbar(), nullptr);
    // Five seconds later it closes by itself, and stays closed.
    timers.advance(std::chrono::seconds(5));
    settle();
    EXPECT_EQ(page.snackbar(), nullptr);
    // The page remembers which blocker was closed, and that is what keeps the notice from
    // returning at the next update.
    EXPECT_EQ(page.closedBlocker(), ConnectBlocker::noPlan);
}

TEST_F(ConnectPageTest, FailureSnackbarClosesByDismissingTheFailure) {
    auto model = previewModel(ConnectionState::failed(FailureReason::locationUnavailable));
    ConnectPage page(*model);
    ManualTimerSource timers;
    page.setTimerSource(&timers);
    settle();
    ASSERT_NE(page.snackbar(), nullptr);
    EXPECT_EQ(page.snackbar()->actionButton()->text(), "Choose location");
    click(page.snackbar()->actionButton());
    // The action does two things: it dismisses the failure, which puts the connection back to
    // disconnected, and it opens the picker.
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Disconnected>());
    EXPECT_TRUE(page.isChoosing());

    // A second failure, for another reason, is placed straight into the state machine. This one is
    // left alone to show that running out of time has the same effect on the state as dismissing
    // it.
    model->setMachine(
        ConnectionMachine(ConnectionState::failed(FailureReason::handshakeTimeout), PreviewData::now()));
    settle();
    ASSERT_NE(page.snackbar(), nullptr);
    timers.advance(std::chrono::seconds(5));
    settle();
    // The failure is the connection's state, not only a notice, so closing the notice has to clear
    // that state as well.
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Disconnected>());
}

// A move of the connection that could not get its configuration leaves the connection up: the page
// says why over it, closes the notice on its own as it does a failure's, and stays connected.
TEST_F(ConnectPageTest, AFailedMoveIsToldOverTheConnectionThatStayed) {
    auto model = previewModel(connectedSinceOneHour());
    ConnectPage page(*model);
    ManualTimerSource timers;
    page.setTimerSource(&timers);
    settle();
    // The failed move is kept apart from the connection state, which stays connected. The notice
    // therefore has to come from this value and not from a failed state.
    model->setSwitchFailure(
        AppModel::SwitchFailure{FailureReason::serviceUnavailable, ConnectTarget::location("gb-lon-paid")});
    settle();
    ASSERT_NE(page.snackbar(), nullptr);
    EXPECT_EQ(page.snackbar()->message()->fullText(),
              "Couldn't get a connection from CorvaneVPN. Try again in a minute.");
    EXPECT_EQ(page.snackbar()->actionButton()->text(), "Try again");
    timers.advance(std::chrono::seconds(5));
    settle();
    // When the notice times out, only the record of the failed move is cleared; the connection is
    // the same as before.
    EXPECT_FALSE(model->switchFailure());
    EXPECT_EQ(model->connectionState(), connectedSinceOneHour());
}

// The page is built once: a minute of status polls, a move to another place, the connection
// going down and the session ending and coming back change what it shows in place, so hover,
// focus and an open menu stay. (The preview's session ends by losing its user and device.)
TEST_F(ConnectPageTest, StatusPollsAPlaceSwitchAndASignOutAndInMakeNoWidget) {
    auto model = previewModel(connectedSinceOneHour());
    ConnectPage page(*model);
    ManualTimerSource timers;
    page.setTimerSource(&timers);
    page.resize(720, 640);
    page.show();
    // One poll is taken before counting starts, so whatever the first status brings with it
    // belongs to the initial build.
    test::await(model->pollStatus());
    settle();
    // Counts the widgets made from here on, so it must come after the page is shown and settled.
    const WidgetCensus census;
    // The page settles after each poll, so sixty separate updates are drawn and not one merged
    // update at the end.
    for (int second = 0; second < 60; ++second) {
        test::await(model->pollStatus());
        settle();
    }
    EXPECT_EQ(census.made(), 0) << "a status poll remade the page:\n" << census.list().toStdString();

    const ConnectTarget elsewhere = ConnectTarget::location(QStringLiteral("de-fsn"));
    model->setTarget(elsewhere);
    settle();
    // Proves that the move reached the page. Without this, a count of zero could also mean that
    // nothing was updated at all.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(page.placeCard())
                    ->text(QAccessible::Name)
                    .contains(model->title(elsewhere)));
    model->setMachine(ConnectionMachine(ConnectionState::disconnected(), PreviewData::now()));
    settle();
    EXPECT_EQ(page.titleText()->fullText(), "Click to connect");

    EXPECT_EQ(census.made(), 0) << "the page was remade:\n" << census.list().toStdString();

    // Signed out, the page tells what stands in the way: that notice, which arrived, is all that
    // is made; signed in again, it goes and nothing is made.
    const User user = *model->user();
    // User and device are copied before the model loses them, since the same values are needed to
    // sign in again.
    const QString device = *model->deviceID();
    model->setUser(std::nullopt);
    model->setDeviceID(std::nullopt);
    settle();
    ASSERT_NE(page.snackbar(), nullptr);
    const int notice = census.made();
    // The allowance is the notice itself plus everything inside it: a notice with four descendants
    // accounts for five widgets. One more would mean that part of the page was remade.
    EXPECT_EQ(notice, 1 + page.snackbar()->findChildren<QWidget*>().size()) << census.list().toStdString();
    model->setUser(user);
    model->setDeviceID(device);
    settle();
    EXPECT_EQ(page.titleText()->fullText(), "Click to connect");
    EXPECT_EQ(page.snackbar(), nullptr);
    // Compared with the earlier count and not with zero, because the notice that was made stays in
    // the tally after it has gone.
    EXPECT_EQ(census.made(), notice) << "the page was remade:\n" << census.list().toStdString();
}

TEST_F(ConnectPageTest, CheckAgainIsBusyUntilTheRefreshEnds) {
    auto model = previewModel();
    // All three are cleared, leaving neither a place to offer nor one already chosen, and the next
    // assertion confirms that this is the blocker that results.
    model->setFetchedLocations({});
    model->setDedicatedIPs({});
    model->setTarget(std::nullopt);
    ConnectPage page(*model);
    settle();
    ASSERT_EQ(model->connectBlocker(), ConnectBlocker::noLocations);
    ASSERT_NE(page.snackbar(), nullptr);
    // Uses the button's own click() and not the helper above, which settles afterwards and could
    // run past the busy moment this test is about.
    page.snackbar()->actionButton()->click();
    // Only the screen's own queued update runs; the refresh is still waiting for the service.
    QCoreApplication::sendPostedEvents(&page.screen(), QEvent::MetaCall);
    ASSERT_NE(page.snackbar(), nullptr);
    // The changed label tells the person that work is going on, and the disabled button keeps a
    // second click from starting another refresh.
    EXPECT_EQ(page.snackbar()->actionButton()->text(), "Checking…");
    EXPECT_FALSE(page.snackbar()->actionButton()->isEnabled());
    // The preview's service never answers; once the refresh has given up the snackbar is no
    // longer busy, whatever it shows then.
    QTRY_VERIFY_WITH_TIMEOUT(!page.snackbar() || page.snackbar()->actionButton()->text() != "Checking…",
                             30000);
}

TEST_F(ConnectPageTest, DetailsDisconnectNeverStartsAConnectionAndClosesWithTheTunnel) {
    auto model = previewModel(connectedSinceOneHour());
    ConnectPage page(*model);
    page.resize(760, 900);
    settle();
    click(named<QWidget>(&page, "connectDetails"));
    ASSERT_TRUE(page.isShowingDetails());
    // The sheet is a frame around its content, so the details are taken out of it by type. A null
    // here means that some other sheet was opened.
    auto* details = qobject_cast<ConnectionDetails*>(page.detailsSheet()->content());
    ASSERT_NE(details, nullptr);

    // The tunnel dropped while the sheet was open: "Disconnect" must not bring it back up.
    model->setMachine(ConnectionMachine(ConnectionState::disconnected(), PreviewData::now()));
    // Clicked before the page has settled after the drop, so the sheet is still open over a
    // connection that is already gone. An action that merely toggled the connection would start a
    // new one here.
    details->disconnectButton()->click();
    settle();
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Disconnected>());
    // The sheet describes a live tunnel, so it closes once there is none.
    EXPECT_FALSE(page.isShowingDetails());

    // The second half starts from a fresh connection and checks that losing the tunnel for a while
    // is enough: reconnecting closes the sheet too.
    model->setMachine(ConnectionMachine(connectedSinceOneHour(), PreviewData::now()));
    settle();
    page.setShowingDetails(true);
    model->setMachine(ConnectionMachine(ConnectionState::reconnecting(), PreviewData::now()));
    settle();
    EXPECT_FALSE(page.isShowingDetails());
}

// Traffic moves the counters every second; the sheet must not be remade under the person's hand.
TEST_F(ConnectPageTest, DetailsKeepTheCopiedAddressAndTheFocusThroughStatusPolls) {
    auto model = previewModel(connectedSinceOneHour());
    // With no exit check in the model, the address can come only from the tunnel status set below.
    model->setExitCheck(std::nullopt);
    TunnelStatus status{connectedSinceOneHour()};
    status.exitIP = QStringLiteral("203.0.113.7");
    status.bytesReceived = 1024;
    model->setTunnelStatus(status);
    ConnectionDetails details(*model, {});
    details.resize(520, 760);
    details.show();
    // A widget has keyboard focus only inside the active window, so the focus checks below depend
    // on this call.
    QApplication::setActiveWindow(&details);
    settle();
    // A QPointer turns null when its widget is deleted. A sheet that was remade would show up as a
    // null pointer, even if a new field with the same name had taken its place.
    const QPointer<CopyField> address = details.findChild<CopyField*>("detailsExitIP");
    ASSERT_FALSE(address.isNull());
    EXPECT_EQ(address->value(), "203.0.113.7");
    // Puts the field into its copied state, which a newly built field would not have. That makes
    // it a second sign of a rebuild.
    address->copyButton()->click();
    ASSERT_TRUE(address->isCopied());
    details.disconnectButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(details.disconnectButton()->hasFocus());
    const QPointer<CorvaneVPNButton> disconnect = details.disconnectButton();

    // Two polls with very different totals, 2048 and 5242880 bytes, change the text of the tiles
    // while the copied mark and the focus have to stay.
    for (quint64 received : {2048ull, 5ull * 1024 * 1024}) {
        status.bytesReceived = received;
        status.bytesSent += 512;
        model->setTunnelStatus(status);
        settle();
        ASSERT_FALSE(address.isNull()) << "a status poll remade the sheet";
        EXPECT_TRUE(address->isCopied());
        ASSERT_FALSE(disconnect.isNull());
        EXPECT_TRUE(disconnect->hasFocus());
        // The tiles are checked in the same round to show that the poll was really drawn, and that
        // the kept widgets are not just a sheet that stopped updating.
        auto* tiles = details.findChild<DataTiles*>("detailsDataTiles");
        ASSERT_NE(tiles, nullptr);
        EXPECT_EQ(tiles->received()->fullText(), byteCountText(received));
        EXPECT_EQ(tiles->sent()->fullText(), byteCountText(status.bytesSent));
    }

    // What the sheet shows does change: a new exit address is drawn.
    status.exitIP = QStringLiteral("198.51.100.4");
    model->setTunnelStatus(status);
    settle();
    // Looked up again by name, because only the new value matters here: the field may be replaced
    // or changed in place.
    auto* renewed = details.findChild<CopyField*>("detailsExitIP");
    ASSERT_NE(renewed, nullptr);
    EXPECT_EQ(renewed->value(), "198.51.100.4");
}

// The details sheet is built once: a minute of traffic, a move to another place and a sign-out and
// in move its values in place, and it stays open through them.
TEST_F(ConnectPageTest, TheDetailsSheetMakesNoWidgetAfterItsFirstBuild) {
    auto model = previewModel(connectedSinceOneHour());
    TunnelStatus status{connectedSinceOneHour()};
    status.exitIP = QStringLiteral("203.0.113.7");
    model->setTunnelStatus(status);
    ConnectPage page(*model);
    page.resize(760, 900);
    page.show();
    // The sheet is opened and settled before the census starts, so its first build is not counted.
    page.setShowingDetails(true);
    settle();
    // Kept as a guarded pointer so that the checks below can tell the same sheet from one closed
    // and opened again.
    const QPointer<QWidget> details = page.findChild<QWidget*>("connectionDetails");
    ASSERT_FALSE(details.isNull());
    const WidgetCensus census;
    test::liveThroughAMinute(*model,
                             {.ticks = test::StatusTicks::counters, .elsewhere = QStringLiteral("de-fsn")});
    ASSERT_TRUE(page.isShowingDetails());
    ASSERT_FALSE(details.isNull());
    // Finding the same object by name rules out a second details widget standing in for the first.
    EXPECT_EQ(page.findChild<QWidget*>("connectionDetails"), details.data());
    auto* tiles = details->findChild<DataTiles*>("detailsDataTiles");
    ASSERT_NE(tiles, nullptr);
    // The received total has to be 60 × 1000 = 60000 bytes, so the tiles followed the counters
    // through the whole minute and did not stay at their first value.
    EXPECT_EQ(tiles->received()->fullText(), byteCountText(60 * 1000));
    EXPECT_EQ(census.made(), 0) << "the details were remade:\n" << census.list().toStdString();
}

// The protection row tells what is saved for this computer, also when it was saved (in the settings
// window) while the sheet was open.
TEST_F(ConnectPageTest, DetailsShowTheProtectionSavedMeanwhile) {
    auto model = previewModel(connectedSinceOneHour());
    ConnectionDetails details(*model, {});
    settle();
    // The value has no name of its own here, so it is found through the button next to it: the
    // first Text under the button's parent. A missing button or text gives an empty string, which
    // fails the comparison instead of crashing.
    const auto shown = [&details]() -> QString {
        auto* change = details.findChild<PlainButton*>("detailsChangeProtection");
        auto* value = change ? change->parentWidget()->findChild<Text*>() : nullptr;
        return value ? value->fullText() : QString();
    };
    // Checks the starting level, so the changes below are known to be changes.
    ASSERT_EQ(shown(), "Standard");
    for (const PhishingProtection level : {PhishingProtection::strict, PhishingProtection::off}) {
        // The device is copied, changed and handed back through deviceUpdated(), so the open sheet
        // learns of it from the model alone.
        Device device = *model->thisDevice();
        device.protection->phishingProtection = level;
        model->deviceUpdated(device);
        settle();
        // The expected text comes from the function that words a protection level, so the test
        // follows the wording and checks only that the row shows the new level.
        EXPECT_EQ(shown(), protectionValue(false, level));
    }
}

TEST_F(ConnectPageTest, SmartTargetNamesTheChosenCityOnlyWhileUp) {
    auto model = previewModel();
    model->setTarget(ConnectTarget::smart());
    ConnectPage page(*model);
    settle();
    EXPECT_EQ(page.titleText()->fullText(), "Click to connect");
    // While disconnected no city has been settled on, so the subtitle names the smart choice
    // itself. Only the beginning is compared, which leaves the rest of the line free.
    EXPECT_TRUE(page.subtitleText()->fullText().startsWith("Next: Smart location"));
}

TEST_F(ConnectPageTest, ASmartConnectionNamesTheCityOfEachNewChoice) {
    auto model = previewModel(ConnectionState::connecting());
    model->setTarget(ConnectTarget::smart());
    // This choice is recorded before the page exists, so the first title has to be built from what
    // the model already holds.
    model->smartLocation().recordChoice(*model->location(QStringLiteral("us-nyc")), 30, 3, false);
    ConnectPage page(*model);
    settle();
    EXPECT_EQ(page.titleText()->fullText(),
              "Connecting to " + model->location(QStringLiteral("us-nyc"))->displayName());

    // The choice made for this connection arrives after the page was drawn.
    const Location chosen = *model->location(QStringLiteral("de-fsn"));
    // Neither the state nor the target changes here, only the recorded choice. The title can
    // follow only if the page also listens to the smart location model.
    model->smartLocation().recordChoice(chosen, 18, 3, false);
    settle();
    EXPECT_EQ(page.titleText()->fullText(), "Connecting to " + chosen.displayName());
}

// Takes a picture of the page in each of its main states, and of the picker alone. Each block
// builds its own model, so nothing set for one picture carries over into another.
TEST_F(ConnectPageTest, Gallery) {
    const QSize size(760, 860);
    auto shoot = [&](const QString& name, AppModel& model, std::function<void(ConnectPage&)> prepare = {}) {
        ConnectPage page(model);
        // The page's idea of now is fixed to the preview's time, so durations such as the time
        // connected come out the same on every run.
        EnvironmentValues::setFixedNow(&page, PreviewData::now());
        // The optional step runs on the finished page but before it settles, so what it opens is
        // laid out by the time the picture is taken.
        if (prepare)
            prepare(page);
        settle();
        galleryShot(QStringLiteral("connect-") + name, &page, size);
    };
    {
        auto model = previewModel();
        shoot("disconnected", *model);
    }
    {
        auto model = previewModel(
            ConnectionState::connecting(ConnectionState::ColdStart{QStringLiteral("Lagos"), 30}));
        shoot("cold-start", *model);
    }
    {
        auto model = previewModel(connectedSinceOneHour());
        shoot("connected", *model);
        // A new page over the same model, this time with the details sheet open.
        shoot("details", *model, [](ConnectPage& page) { page.setShowingDetails(true); });
    }
    {
        auto model = previewModel(ConnectionState::reconnecting());
        // The suspect network is added on top of the reconnecting state, to show how the page
        // looks when both hold at once.
        model->setSuspectWiFi(
            WiFiTrust::unfamiliarRouter({QStringLiteral("Home"), QStringLiteral("aa:bb"), true}));
        shoot("reconnecting-suspect-wifi", *model);
    }
    {
        auto model = previewModel(ConnectionState::failed(FailureReason::handshakeTimeout));
        shoot("failed", *model);
    }
    {
        auto model = previewModel();
        Subscription ended;
        ended.planCode = QStringLiteral("plus");
        // The period ended three days before the preview's fixed time, so the picture shows a plan
        // that has run out and not an account that never had one.
        ended.currentPeriodEnd = PreviewData::now().addDays(-3);
        ended.status = Subscription::Status::canceled;
        model->simulateNoPlan(ended);
        shoot("plan-ended", *model);
    }
    {
        auto model = previewModel();
        // The free tier is set at 0.85 of its allowance, close to the limit but not past it.
        test::sampleFreeTier(*model, 0.85);
        model->setTarget(ConnectTarget::location(PreviewData::locations().first().code));
        shoot("free-near-limit", *model);
    }
    {
        // The picker alone at its full height, with a country open and one with a search.
        auto model = previewModel();
        model->setTarget(ConnectTarget::location(QStringLiteral("us-va")));
        // The picker stands alone with no page to close, so the callback it is given does nothing.
        LocationPicker picker(*model, [] {});
        // Opens the country of the chosen location, so the picture includes the rows inside it.
        picker.toggleCountry(QStringLiteral("US"));
        settle();
        galleryShot(QStringLiteral("connect-picker-list"), &picker, QSize(600, 980));
        // A search that matches no place, on the same picker, shows the empty result. The picture
        // is lower because there is no list to fill it.
        picker.setSearch(QStringLiteral("zz"));
        galleryShot(QStringLiteral("connect-picker-no-match"), &picker, QSize(600, 400));
    }
}
