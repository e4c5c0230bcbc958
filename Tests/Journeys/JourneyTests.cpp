// Journeys through the program as a person runs it: composed as `main` composes it, against the
// development service and extension as processes, and driven only through its windows.

#include "JourneyFixture.h"

#include "Views/Connect/ConnectButton.h"
#include "Views/Connect/ConnectPage.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shell/SettingsWindow.h"
#include "Views/WebPage/WebPageWindow.h"
#include "Views/WebPage/WebView.h"

#include "Kit/Controls/PlainButton.h"
#include "Kit/Notices/Snackbar.h"
#include "Kit/Text/Text.h"
#include "Links/Links.h"
#include "Model/AppModel.h"

#include "Problems/FailureReason.h"
#include "Secrets/SecretStore.h"
#include "TunnelProvider/VPNPreferences.h"
#include "WiFi/AccessPointSecurity.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPointer>

namespace corvane::test {
namespace {

// The text of the connect page's snackbar while one shows; empty otherwise.
QString snackbarText(ConnectPage* page) {
    return page && page->snackbar() && page->snackbar()->isVisible() ? page->snackbar()->message()->fullText()
                                                                     : QString();
}

// Sign in, registration, connect, quit and start again: the same person on the same device. Then
// signing out and in again, in the same run and across a start.
TEST_F(Journey, ASignInIsKeptAcrossStartsAndSigningOutAndInWorksInEveryOrder) {
    startStandIns();
    const QStringList seeded = serviceDeviceIDs();

    startProgram();
    signIn();
    reachConnectPage();
    ASSERT_TRUE(until([&] { return model().deviceID().has_value(); }))
        << "this computer was never registered";
    const QString device = *model().deviceID();
    EXPECT_EQ(serviceDeviceIDs(), seeded + QStringList{device});
    connectAndWaitUntilConnected();

    quit();
    startProgram();
    reachConnectPage();
    EXPECT_EQ(model().deviceID(), device);
    EXPECT_EQ(serviceDeviceIDs(), seeded + QStringList{device}) << "registered a second time";

    signOutInSettings();
    signIn();
    reachConnectPage();
    ASSERT_TRUE(until([&] { return model().deviceID().has_value(); }));
    const QString again = *model().deviceID();

    quit();
    startProgram();
    reachConnectPage();
    EXPECT_EQ(model().deviceID(), again);
    EXPECT_EQ(serviceDeviceIDs(), seeded + QStringList{again});
}

// Every access token the service hands out has less than the minute left at which the program
// renews it: each call renews it first, and the person stays signed in throughout.
TEST_F(Journey, AnExpiringAccessTokenIsRenewedAndThePersonStaysSignedIn) {
    startStandIns({QStringLiteral("--access-token-seconds"), QStringLiteral("30")});
    startProgram();
    signIn();
    reachConnectPage();
    ASSERT_TRUE(until([&] { return model().deviceID().has_value(); }));
    const std::optional<QString> renewed = programSecrets()->readString(Secret::refreshToken);
    ASSERT_TRUE(renewed.has_value());

    // The devices page asks the service once more, with a token that has expired meanwhile.
    ASSERT_TRUE(clickWhenShown(mainWindow(), QStringLiteral("sidebar.devices")));
    ASSERT_TRUE(until([&] { return programSecrets()->readString(Secret::refreshToken) != renewed; }))
        << "the token was never renewed";
    EXPECT_TRUE(until([&] { return showsText(mainWindow(), model().platform().deviceName()); }))
        << "the devices page never listed this computer";
    EXPECT_EQ(model().phase(), AppModel::Phase::ready);
    EXPECT_EQ(shown(mainWindow(), QStringLiteral("signInView")), nullptr);
}

// A start the extension refuses shows its failure; with the VPN configuration gone as well, "Open
// Settings" opens the settings window on the network tab.
TEST_F(Journey, AFailedStartOffersItsRemedyAndOpenSettingsShowsTheNetworkTab) {
    startStandIns({}, {QStringLiteral("--refuse-start")});
    startProgram();
    signIn();
    reachConnectPage();
    auto* page = shown<ConnectPage>(mainWindow(), QStringLiteral("page.connect"));
    ASSERT_NE(page, nullptr);
    click(page->connectButton());
    ASSERT_TRUE(until([&] { return !snackbarText(page).isEmpty(); })) << "no failure shown";
    EXPECT_EQ(snackbarText(page),
              QStringLiteral("CorvaneVPN's tunnel extension couldn't start. Try again, or "
                             "reinstall CorvaneVPN if it keeps happening."));

    // The person removed the VPN configuration meanwhile.
    ASSERT_TRUE(QFile::remove(platform::VPNPreferences::defaultFilePath()));
    click(page->snackbar()->actionButton());
    ASSERT_TRUE(until([&] {
        return page->snackbar() &&
               page->snackbar()->actionButton()->text() == QStringLiteral("Open Settings");
    })) << "no permission failure";
    click(page->snackbar()->actionButton());
    ASSERT_TRUE(until([&] { return settingsWindow().isVisible(); })) << "no settings window";
    auto* settings = shown<SettingsView>(settingsWindow(), QStringLiteral("settingsView"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->tab(), SettingsTab::network);
}

// A trusted name is easy to imitate: trusted at home, a network of the same name on another
// router is suspect, and joining it connects by itself while "Stay connected" is on.
TEST_F(Journey, JoiningATrustedNameOnAnotherRouterConnectsByItself) {
    namespace Security = platform::AccessPointSecurity;
    const quint32 wpa2 = Security::keyManagementPSK;
    networkManager = FakeNetworkManager::start(
        FakeNetworkManager::onWiFi({"Home", "aa:bb:cc:dd:ee:01", Security::privacy, 0, wpa2}));
    ASSERT_TRUE(networkManager) << "the bus refused the stand-in's name";
    startStandIns();
    startProgram();
    signIn();
    reachConnectPage();

    // At home, in the network settings: "Stay connected" is on as it comes, and home is trusted.
    ASSERT_TRUE(clickWhenShown(mainWindow(), QStringLiteral("sidebar.settings")));
    ASSERT_TRUE(until([&] { return settingsWindow().isVisible(); })) << "no settings window";
    ASSERT_TRUE(clickWhenShown(settingsWindow(), QStringLiteral("settingsTab-network")));
    QCheckBox* stayConnected = nullptr;
    ASSERT_TRUE(until([&] {
        return (stayConnected = shown<QCheckBox>(settingsWindow(), QStringLiteral("stayConnected")));
    })) << "no network settings; showing: "
        << shownNames(settingsWindow()).toStdString();
    ASSERT_TRUE(stayConnected->isChecked()) << "\"Stay connected\" is off on a first start";
    ASSERT_TRUE(clickWhenShown(settingsWindow(), QStringLiteral("addCurrentNetwork")));
    ASSERT_TRUE(until([&] { return showsText(settingsWindow(), QStringLiteral("Home")); }))
        << "home was never listed as trusted; showing: " << shownNames(settingsWindow()).toStdString();
    settingsWindow().close();
    ASSERT_TRUE(model().connectionState().is<ConnectionState::Disconnected>());

    networkManager->joinWiFi({"Home", "aa:bb:cc:dd:ee:02", Security::privacy, 0, wpa2});

    ASSERT_TRUE(until([&] { return model().connectionState().is<ConnectionState::Connected>(); }))
        << "never connected; showing: " << shownNames(mainWindow()).toStdString();
    EXPECT_TRUE(until([&] {
        QWidget* card = shown(mainWindow(), QStringLiteral("suspectWiFiCard"));
        return card && showsText(*card, QStringLiteral("This isn't the Home you trusted"));
    })) << "no warning; showing: "
        << shownNames(mainWindow()).toStdString();
}

// Signing out leaves nothing behind: the service no longer lists the device, and the keychain
// holds nothing of the session.
TEST_F(Journey, SigningOutRemovesTheDeviceAndEverySecret) {
    startStandIns();
    startProgram();
    signIn();
    reachConnectPage();
    ASSERT_TRUE(until([&] { return model().deviceID().has_value(); }));
    const QString device = *model().deviceID();
    ASSERT_TRUE(serviceDeviceIDs().contains(device));

    signOutInSettings();

    EXPECT_TRUE(until([&] { return !serviceDeviceIDs().contains(device); })) << "the service still lists it";
    // The program forgets the secrets after the service has answered, and a loaded keyring may
    // fail a read meanwhile: each is waited for.
    const std::shared_ptr<SecretStore> secrets = programSecrets();
    for (const Secret secret : {Secret::refreshToken, Secret::deviceID, Secret::devicePrivateKey,
                                Secret::deviceConfigToken, Secret::deviceOwner})
        EXPECT_TRUE(until([&] {
            try {
                return secrets->read(secret) == std::nullopt;
            } catch (const std::exception&) {
                return false;
            }
        })) << int(secret);
}

// A page the program opens in a window of its own (the terms, from the sign-in screen) goes with
// the program when it quits, as its other windows do.
TEST_F(Journey, AQuitTakesThePagesTheProgramOpenedAlong) {
    startStandIns();
    startProgram();
    // The page stays empty: the browser engine is too heavy to start under the sanitizers.
    WebView::setEngine({});
    QLabel* terms = nullptr;
    ASSERT_TRUE(until([&] { return (terms = shown<QLabel>(mainWindow(), QStringLiteral("termsLine"))); }))
        << "no sign-in screen; showing: " << shownNames(mainWindow()).toStdString();
    Q_EMIT terms->linkActivated(Links::website(QStringLiteral("/terms")).toString());
    QPointer<WebPageWindow> page;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* opened = qobject_cast<WebPageWindow*>(window); opened && opened->isVisible())
            page = opened;
    ASSERT_TRUE(page) << "the terms opened no window of the program's";

    quit();
    EXPECT_FALSE(page);
}

// The keyring outlives a journey, and a program of an earlier journey may have signed in to a
// service at the same address: a journey still starts on a computer this program never ran on.
TEST_F(Journey, StartsWithNothingKeptForItsServicesAddress) {
    startStandIns();
    const int port = service->baseURL().port();
    ASSERT_GT(port, 0);
    for (const Secret secret : {Secret::refreshToken, Secret::deviceID, Secret::deviceOwner})
        programSecrets()->write("left by an earlier program", secret);
    service.reset();
    extension.reset();

    startStandIns({QStringLiteral("--port"), QString::number(port)});
    ASSERT_EQ(service->baseURL().port(), port);
    const std::shared_ptr<SecretStore> secrets = programSecrets();
    for (const Secret secret : {Secret::refreshToken, Secret::deviceID, Secret::deviceOwner})
        EXPECT_EQ(secrets->read(secret), std::nullopt) << int(secret);
}

// The service went away and came back without the sign-in it had: a click on Connect fails as
// signed out and says so, and its "Sign in" leads to the sign-in screen.
TEST_F(Journey, AfterTheServiceForgotTheSignInConnectSaysSoAndLeadsToSignIn) {
    startStandIns();
    startProgram();
    signIn();
    reachConnectPage();
    ASSERT_TRUE(until([&] { return model().deviceID().has_value(); }));
    auto* page = shown<ConnectPage>(mainWindow(), QStringLiteral("page.connect"));
    ASSERT_NE(page, nullptr);

    const QString port = QString::number(service->baseURL().port());
    service.reset();
    service = std::make_unique<DevService>(QStringList{QStringLiteral("--port"), port});
    ASSERT_TRUE(service->isReady()) << "the service didn't come back on its port";

    click(page->connectButton());
    ASSERT_TRUE(until([&] { return snackbarText(page) == message(FailureReason::signedOut); }))
        << "no failure shown: " << shownNames(mainWindow()).toStdString();
    EXPECT_TRUE(until([&] { return showsText(*page, title(FailureReason::signedOut)); }))
        << shownNames(mainWindow()).toStdString();
    EXPECT_EQ(page->snackbar()->actionButton()->text(), actionLabel(FailureReason::signedOut));

    click(page->snackbar()->actionButton());
    EXPECT_TRUE(until([&] { return shown(mainWindow(), QStringLiteral("signInView")) != nullptr; }))
        << "no sign-in screen: " << shownNames(mainWindow()).toStdString();
    EXPECT_EQ(model().phase(), AppModel::Phase::signedOut);
}

} // namespace
} // namespace corvane::test
