/*
 * Runs the whole program inside the test process against a service and a tunnel extension that run
 * as processes of their own, and drives it through its windows. A journey calls startStandIns
 * before startProgram, because the bundle must name the running service by then, and
 * programSecrets and signInObserver need that service too. The steps share the current program and
 * poll with the event loop running, since the program's work happens on the test's own thread. A
 * second client, signed in to the same account, shows what the service holds without asking the
 * program.
 */
#include "JourneyFixture.h"

#include "Views/Common/LiveModel.h"
#include "Views/Connect/ConnectButton.h"
#include "Views/Connect/ConnectPage.h"
#include "Views/Connect/LocationPicker.h"
#include "Views/Locations/PlaceListView.h"
#include "Views/Shell/CorvaneVPNApp.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/SettingsWindow.h"
#include "Views/SignIn/CodeField.h"

#include "Kit/Text/Text.h"
#include "Model/AppModel.h"

#include "AwaitTask.h"
#include "Bundle/Bundle.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Secrets/InMemorySecretStore.h"
#include "Secrets/KeychainStore.h"
#include "StandInPaths/StandInPaths.h"
#include "Tasks/Launch.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>

namespace corvane::test {

namespace {

QString programFolder() {
    return QCoreApplication::applicationDirPath();
}

// The bundle as a person has it after the move into ~/Applications, naming the service.
void installBundle(const QUrl& serviceAddress) {
    // When the built Info.json can't be opened, the object stays empty and the installed bundle
    // holds the service address alone.
    QFile built(programFolder() + QStringLiteral("/Info.json"));
    QJsonObject info;
    if (built.open(QIODevice::ReadOnly))
        info = QJsonDocument::fromJson(built.readAll()).object();
    // Replaces the address the build put under this key, if there is one, and keeps the other
    // entries.
    info.insert(QStringLiteral("CorvaneVPNAPIBaseURL"), serviceAddress.toString());
    const QString folder = QDir::homePath() + QStringLiteral("/Applications/CorvaneVPN");
    QDir().mkpath(folder);
    QFile written(folder + QStringLiteral("/Info.json"));
    if (written.open(QIODevice::WriteOnly))
        written.write(QJsonDocument(info).toJson());
    // The fonts, symbols and licences stay where the build put them.
    platform::Bundle::setMain(platform::Bundle(info, programFolder() + QStringLiteral("/Resources"), folder));
}

} // namespace

// The old value is read in the initialiser list, before the body overwrites the variable, so the
// destructor can put it back.
Journey::Journey() : m_oldRuntime(qgetenv("XDG_RUNTIME_DIR")) {
    // The extension's socket lives here: each journey has its own.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

Journey::~Journey() {
    quit();
    networkManager.reset();
    m_observer.reset();
    extension.reset();
    service.reset();
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    // The main bundle belongs to the whole process: left alone, the next test would still find
    // this journey's service address in it.
    platform::Bundle::setMain(platform::Bundle::fromDirectory(programFolder()));
}

void Journey::startStandIns(const QStringList& serviceFlags, const QStringList& extensionFlags) {
    service = std::make_unique<DevService>(serviceFlags);
    ASSERT_TRUE(service->isReady()) << "the development service didn't start";
    extension = std::make_unique<TunnelExtension>(LiveIdentifiers::tunnelExtension, extensionFlags);
    ASSERT_TRUE(extension->isReady()) << "the tunnel extension didn't start";
    installBundle(service->baseURL());
    // The keyring serves the whole process, and a program of an earlier journey may have signed in
    // to a service at this address before: this one starts on a computer it never ran on.
    const std::shared_ptr<SecretStore> secrets = programSecrets();
    // Done before any program starts, so it finds no sign-in. The observer isn't affected, as its
    // session lives in an in-memory store.
    for (const Secret secret : allCases<Secret>())
        secrets->remove(secret);

    signInObserver();
}

void Journey::restartService(const QStringList& serviceFlags) {
    ASSERT_TRUE(service);
    // Read before the reset, as the port is known only through the object that is about to go.
    const QString port = QString::number(service->baseURL().port());
    // Without this reset the new process would be started before the assignment ended the old one,
    // and both would want the same port.
    service.reset();
    service = std::make_unique<DevService>(QStringList{QStringLiteral("--port"), port} + serviceFlags);
    ASSERT_TRUE(service->isReady()) << "the service didn't come back on its port";
    // The new process doesn't know the observer's former session, so the observer needs a fresh
    // one before it can list or remove devices.
    signInObserver();
}

void Journey::signInObserver() {
    // A second client of the same account, to see what the service holds.
    m_observerSession = std::make_shared<SessionStore>(std::make_shared<InMemorySecretStore>(),
                                                       [] { return QDateTime::currentDateTimeUtc(); });
    m_observer =
        std::make_shared<CorvaneVPNAPI>(service->baseURL(), m_observerSession, QStringLiteral("Observer"));
    m_observer->installRefresher();
    // The code exists only once it has been asked for, so this call has to finish before
    // signInCode looks for it.
    await(m_observer->requestOtp(email));
    const QString code = service->signInCode(email);
    ASSERT_EQ(code.size(), 6) << "the service printed no code";
    await(m_observer->verifyOtp(email, code, false));
}

void Journey::startProgram() {
    Program::Settings settings{development::tunnelExtensionProgram()};
    if (networkManager)
        settings.networkManager = {QDBusConnection::sessionBus(), networkManager->service()};
    program = Program::start({QStringLiteral("CorvaneVPN")}, settings);
    ASSERT_NE(program, nullptr) << "the program took itself for a second start";
}

// As `main` ends it: the event loop's end announces the quit, then the program goes, then what it
// launched ends.
void Journey::quit() {
    // The signal is private to Qt and can't be emitted from here, so it is invoked by name. The
    // direct connection runs its slots before the program is destroyed below. The check lets the
    // destructor call quit() again after a test already did.
    if (program)
        QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection);
    program.reset();
    // No event loop follows that would carry out a pending deleteLater(), so those objects are
    // deleted here, before the wait for launched work.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    finishLaunchedWork(std::chrono::seconds(20));
}

// This and the two window accessors dereference the program, so they hold only between
// startProgram() and quit(); a reference kept across a restart dangles.
AppModel& Journey::model() const {
    return program->app().model();
}

QWidget& Journey::mainWindow() const {
    return program->app().mainWindow();
}

QWidget& Journey::settingsWindow() const {
    return program->app().settingsWindow();
}

// The condition is tested again and again, so it must bear repetition; callers use that to store
// the widget they found last. One that already holds returns at once.
bool Journey::until(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

bool Journey::showsText(QWidget& within, const QString& words) {
    const QList<Text*> texts = within.findChildren<Text*>();
    return std::any_of(texts.cbegin(), texts.cend(),
                       [&](const Text* text) { return text->isVisible() && text->fullText() == words; });
}

QString Journey::shownNames(QWidget& window) {
    QStringList names;
    // Qt names its own inner widgets with a leading q, such as qt_scrollarea_viewport; they would
    // only crowd the message. A visible label with a name appears twice, here by name and below by
    // its quoted text.
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (widget->isVisible() && !widget->objectName().isEmpty() && !widget->objectName().startsWith(u'q'))
            names << widget->objectName();
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            names << QStringLiteral("\"%1\"").arg(label->text());
    return names.join(QStringLiteral(", "));
}

bool Journey::clickWhenShown(QWidget& window, const QString& name) {
    QWidget* widget = nullptr;
    // The widget is looked up afresh at each try, because the program may replace it while this
    // waits. A visible but disabled widget counts as not ready.
    if (!until([&] { return (widget = shown(window, name)) != nullptr && widget->isEnabled(); })) {
        // A fatal assertion can't be used in a function that returns a value, so the failure is
        // recorded and the caller decides whether to stop.
        ADD_FAILURE() << name.toStdString() << " never showed";
        return false;
    }
    click(widget);
    return true;
}

void Journey::signIn() {
    QString failure;
    ASSERT_TRUE(trySignIn(email, failure)) << failure.toStdString();
}

bool Journey::trySignIn(const QString& address, QString& failure) {
    QLineEdit* field = nullptr;
    if (!until([&] { return (field = shown<QLineEdit>(mainWindow(), QStringLiteral("email"))); })) {
        failure = QStringLiteral("no sign-in screen");
        return false;
    }
    // Typing adds to what the field already holds, so an address left there would be joined to the
    // new one.
    field->clear();
    QTest::keyClicks(field, address);
    QTest::keyClick(field, Qt::Key_Return);
    const QString code = service->signInCode(address);
    if (code.size() != 6) {
        failure = QStringLiteral("the service printed no code");
        return false;
    }
    CodeField* codeField = nullptr;
    if (!until([&] { return (codeField = shown<CodeField>(mainWindow(), QStringLiteral("code"))); })) {
        failure = QStringLiteral("no code step");
        return false;
    }
    // True means the code was typed, not that the sign-in went through; reachConnectPage() waits
    // for that.
    QTest::keyClicks(codeField->input(), code);
    return true;
}

void Journey::reachConnectPage() {
    // Either screen may come: a start with the VPN already allowed goes straight to the connect
    // page.
    const auto allowOrConnect = [&] {
        return shown(mainWindow(), QStringLiteral("allowVPN")) ||
               shown(mainWindow(), QStringLiteral("page.connect"));
    };
    ASSERT_TRUE(until(allowOrConnect)) << "neither the VPN permission nor the connect page came; showing: "
                                       << shownNames(mainWindow()).toStdString();
    if (QWidget* allow = shown(mainWindow(), QStringLiteral("allowVPN"))) {
        // The search is limited to the permission view, so a button named "primary" elsewhere in
        // the window can't be clicked by mistake.
        ASSERT_TRUE(clickWhenShown(*allow, QStringLiteral("primary")));
    }
    ASSERT_TRUE(until([&] { return shown(mainWindow(), QStringLiteral("page.connect")) != nullptr; }))
        << "no connect page; showing: " << shownNames(mainWindow()).toStdString();
    EXPECT_EQ(shown(mainWindow(), QStringLiteral("signInView")), nullptr);
}

void Journey::connectAndWaitUntilConnected() {
    // Looks once without waiting, so the connect page must already show, as it does after
    // reachConnectPage().
    auto* page = shown<ConnectPage>(mainWindow(), QStringLiteral("page.connect"));
    ASSERT_NE(page, nullptr);
    click(page->connectButton());
    ASSERT_TRUE(until([&] { return model().connectionState().is<ConnectionState::Connected>(); }))
        << "never connected";
}

std::optional<QString> Journey::signInAndRegister() {
    signIn();
    reachConnectPage();
    EXPECT_TRUE(until([&] { return model().deviceID().has_value(); }))
        << "this computer was never registered";
    return model().deviceID();
}

void Journey::pickLocation(const Location& location) {
    auto* page = shown<ConnectPage>(mainWindow(), QStringLiteral("page.connect"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(clickWhenShown(mainWindow(), QStringLiteral("connectPlaceCard")));
    const QString row = QStringLiteral("pickerLocation-") + location.code;
    LocationPicker* picker = nullptr;
    ASSERT_TRUE(until([&] {
        return (picker = shown<LocationPicker>(mainWindow(), QStringLiteral("locationPicker")));
    })) << "no picker; showing: "
        << shownNames(mainWindow()).toStdString();
    // An empty rectangle means the row isn't laid out, as when its country is closed. For a code
    // "x1" in country "X", "pickerCountry-X" is clicked first and then "pickerLocation-x1"; a row
    // already there is clicked directly.
    if (picker->rowRect(row).isEmpty())
        clickPickerRow(*picker, QStringLiteral("pickerCountry-") + location.countryCode);
    clickPickerRow(*picker, row);
}

void Journey::clickPickerRow(LocationPicker& picker, const QString& key) {
    // This wait also guards the next step, which dereferences the row number found for the key.
    ASSERT_TRUE(until([&] { return !picker.rowRect(key).isEmpty(); }))
        << key.toStdString() << " never showed";
    // A person scrolls the row into view before clicking it.
    const QModelIndex index = picker.list()->model()->index(*picker.screen().rows()->rowOf(key), 0);
    picker.list()->setCurrentIndex(index);
    // The rectangle is asked for again because making the row current may have scrolled the list.
    // The click goes to the viewport, which is where an item view takes its mouse events.
    QTest::mouseClick(picker.list()->viewport(), Qt::LeftButton, {}, picker.rowRect(key).center());
}

void Journey::signOutInSettings() {
    ASSERT_TRUE(clickWhenShown(mainWindow(), QStringLiteral("sidebar.settings")));
    ASSERT_TRUE(until([&] { return settingsWindow().isVisible(); })) << "no settings window";
    ASSERT_TRUE(clickWhenShown(settingsWindow(), QStringLiteral("settingsTab-user")));
    ASSERT_TRUE(clickWhenShown(settingsWindow(), QStringLiteral("signOut")));
    QAbstractButton* confirm = nullptr;
    ASSERT_TRUE(until([&] {
        return (confirm = shown<QAbstractButton>(settingsWindow(), QStringLiteral("confirmSignOut"))) !=
               nullptr;
    })) << "no confirmation";
    confirm->click();
    ASSERT_TRUE(until([&] { return shown(mainWindow(), QStringLiteral("signInView")) != nullptr; }))
        << "still signed in";
    // Closed again so that a later wait for the settings window to show isn't met by this one.
    settingsWindow().close();
}

void Journey::comeBackToProgram() {
    QWindow* window = mainWindow().windowHandle();
    ASSERT_NE(window, nullptr) << "the main window never showed";
    // Activating a window that is already active would change nothing, so the program is first
    // made inactive. Synchronous delivery has the state changed by the time the next line checks
    // it.
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(nullptr);
    ASSERT_NE(QGuiApplication::applicationState(), Qt::ApplicationActive) << "the program stayed active";
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
        window, Qt::ActiveWindowFocusReason);
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive)
        << "the program never became active";
}

// Asks the service anew at each call and keeps its order, which matters to tests that compare the
// whole list.
QStringList Journey::serviceDeviceIDs() {
    QStringList ids;
    for (const Device& device : await(m_observer->listDevices()).devices)
        ids.append(device.id);
    return ids;
}

void Journey::removeOnService(const QString& deviceID) {
    await(m_observer->removeDevice(deviceID));
}

// Opens the store under the names derived from the service's address, so the service object must
// exist, and a restart on the same port leads to the same entries.
std::shared_ptr<SecretStore> Journey::programSecrets() const {
    const KeychainSettings names = keychainSettings(service->baseURL(), QString());
    return std::make_shared<KeychainStore>(names.service, names.appAccessGroup, names.sharedAccessGroup,
                                           names.useDataProtectionKeychain);
}

} // namespace corvane::test
