// A random walk through the program as a person runs it, under the sanitizers: composed as the
// journeys compose it, against a development service that answers slowly, it clicks, types,
// switches pages, opens and closes sheets and windows, and signs out and in again now and then.
// It fails on a sanitizer's report or an uncaught exception (both end the process, after the last
// steps are printed) and on Qt's warnings of an object used after its end.
//
// CORVANE_WALK_SEED and CORVANE_WALK_STEPS replace each test's seed and number of steps, e.g. for
// a longer walk:  CORVANE_WALK_STEPS=20000 JourneyTests --gtest_filter=RandomWalk.FromSeed1
// CORVANE_WALK_TRACE=1 prints every step as it is taken.

#include "JourneyFixture.h"
#include "LifetimeWarnings.h"
#include "Sandbox.h"
#include "StepLog.h"
#include "Walker.h"

#include "Model/AppModel.h"
#include "Views/MenuBar/MenuBarMenu.h"
#include "Views/Settings/SettingsTab.h"
#include "Views/Shell/CorvaneVPNApp.h"
#include "Views/WebPage/WebView.h"

#include "Kit/Text/Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include <cstdio>

namespace corvane::test {

class RandomWalk : public Journey {
protected:
    // Steps of a walk in CI: about two minutes under the sanitizers with the other tests running.
    static constexpr int defaultSteps = 200;

    // A walk against a service that answers the `failing` operations with a failure.
    void walk(quint32 defaultSeed, const QStringList& failing = {});

private:
    QString signInAgain();
    QString signOut();
    bool showsSignIn() { return shown(mainWindow(), QStringLiteral("email")) != nullptr; }

    int m_attempts = 0;
    int m_signIns = 0;
    int m_signOuts = 0;
};

namespace {

// What the development service says in its injected failures: words a person must never see.
const QString serviceWords = QStringLiteral("Failing on request");

// The texts on screen that carry the service's own words.
QStringList serviceWordsShown() {
    QStringList found;
    const auto note = [&](const QWidget* widget, const QString& text) {
        if (widget->isVisible() && text.contains(serviceWords))
            found.append(widget->objectName() + QStringLiteral(": ") + text);
    };
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (const Text* text : window->findChildren<Text*>())
            note(text, text->fullText());
        for (const QLabel* label : window->findChildren<QLabel*>())
            note(label, label->text());
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            note(button, button->text());
    }
    return found;
}

quint32 fromEnvironment(const char* name, quint32 fallback) {
    bool ok = false;
    const quint32 value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

} // namespace

QString RandomWalk::signInAgain() {
    if (!mainWindow().isVisible())
        program->app().showMainWindow();
    // Each sign-in has an address of its own, so that no code printed earlier is taken for its own.
    const QString address = QStringLiteral("walker%1@example.com").arg(++m_attempts);
    QString failure;
    if (!trySignIn(address, failure))
        return QStringLiteral("sign in as %1 didn't finish: %2").arg(address, failure);
    if (!until([&] { return shown(mainWindow(), QStringLiteral("signInView")) == nullptr; }, 10000))
        return QStringLiteral("sign in as %1 didn't finish: still on the sign-in screen").arg(address);
    ++m_signIns;
    return QStringLiteral("sign in as ") + address;
}

QString RandomWalk::signOut() {
    program->app().presentSettings(SettingsTab::user);
    QWidget* button = nullptr;
    if (!until(
            [&] {
                return (button = shown(settingsWindow(), QStringLiteral("signOut"))) && button->isEnabled() &&
                       Walker::isReachable(button);
            },
            3000))
        return QStringLiteral("sign out: no reachable \"Sign Out\"");
    click(button);
    QAbstractButton* confirm = nullptr;
    if (!until(
            [&] {
                return (confirm = shown<QAbstractButton>(settingsWindow(), QStringLiteral("confirmSignOut")));
            },
            3000))
        return QStringLiteral("sign out: no confirmation");
    confirm->click();
    ++m_signOuts;
    return QStringLiteral("sign out");
}

void RandomWalk::walk(quint32 defaultSeed, const QStringList& failing) {
    const quint32 seed = fromEnvironment("CORVANE_WALK_SEED", defaultSeed);
    const int steps = int(fromEnvironment("CORVANE_WALK_STEPS", defaultSteps));
    const QString heading =
        QStringLiteral("random walk from seed %1, %2 steps (again with CORVANE_WALK_SEED=%1 "
                       "CORVANE_WALK_STEPS=%2)")
            .arg(seed)
            .arg(steps);
    std::printf("%s\n", qPrintable(heading));
    std::fflush(stdout);

    StepLog log(heading);
    Sandbox sandbox;
    LifetimeWarnings warnings;
    // Every answer takes a while, so that steps land while the program waits for one.
    QStringList flags{QStringLiteral("--delay"), QStringLiteral("150")};
    for (const QString& operation : failing)
        flags << QStringLiteral("--fail") << operation;
    ASSERT_NO_FATAL_FAILURE(startStandIns(flags));
    ASSERT_NO_FATAL_FAILURE(startProgram());
    // Web pages stay empty: the browser engine is too heavy to start under the sanitizers.
    WebView::setEngine({});
    QGuiApplication::setQuitOnLastWindowClosed(false);
    program->app().menuBar().setQuit([] {});

    Walker walker(seed, program->app());
    const bool trace = qEnvironmentVariableIsSet("CORVANE_WALK_TRACE");
    QElapsedTimer clock;
    clock.start();
    for (int step = 1; step <= steps && !HasFailure(); ++step) {
        QString did;
        if (showsSignIn() && walker.chance(20)) {
            sandbox.holdDialogs(true);
            did = signInAgain();
        } else if (!showsSignIn() && walker.chance(1)) {
            sandbox.holdDialogs(true);
            did = signOut();
        } else {
            did = walker.step();
        }
        sandbox.holdDialogs(false);
        log.add(QStringLiteral("%1: %2").arg(step).arg(did));
        if (trace)
            std::printf("%6lld ms  %d: %s\n", static_cast<long long>(clock.elapsed()), step, qPrintable(did));
        QTest::qWait(int(walker.pause().count()));
        EXPECT_EQ(warnings.seen(), QStringList()) << "after step " << step << ": " << did.toStdString();
        const QStringList serviceWordsOnScreen = serviceWordsShown();
        EXPECT_TRUE(serviceWordsOnScreen.isEmpty())
            << "after step " << step << ": " << did.toStdString() << ": "
            << serviceWordsOnScreen.join(QStringLiteral(" | ")).toStdString();
    }
    // Tunnel commands outlive the model by design, and a quit ends the event loop that would
    // finish them: their coroutines would wait for good (a leak at the end of the test). The walk
    // lets the tunnel settle before it quits.
    until([&] {
        const ConnectionState& state = model().connectionState();
        return model().tunnelCommands().pending() == 0 && !state.is<ConnectionState::Connecting>() &&
               !state.is<ConnectionState::Reconnecting>();
    });
    quit();
    EXPECT_EQ(warnings.seen(), QStringList()) << "when the program ended";
    if (HasFailure())
        log.print();
    std::printf("walked %d steps: %d sign-ins, %d sign-outs, %d links kept from the desktop, %d dialogs "
                "dismissed\n",
                steps, m_signIns, m_signOuts, int(sandbox.opened().size()), sandbox.dismissed());
}

TEST_F(RandomWalk, FromSeed1) {
    walk(1);
}

TEST_F(RandomWalk, FromSeed2) {
    walk(2);
}

TEST_F(RandomWalk, FromSeed3) {
    walk(3);
}

// Everything but signing in and connecting fails: each page and sheet says so in its own words.
TEST_F(RandomWalk, FromSeed4WithFailingAnswers) {
    walk(4, {QStringLiteral("listDevices=500"),
             QStringLiteral("listLocations=503"),
             QStringLiteral("getReferral=500"),
             QStringLiteral("listNotifications=500"),
             QStringLiteral("getUnreadNotificationCount=500"),
             QStringLiteral("getSubscription=500"),
             QStringLiteral("listPlans=500"),
             QStringLiteral("listAddons=500"),
             QStringLiteral("listInvoices=500"),
             QStringLiteral("getServiceStatus=503"),
             QStringLiteral("getMfa=500"),
             QStringLiteral("listSessions=500"),
             QStringLiteral("listTeams=500"),
             QStringLiteral("getTeamsBilling=500"),
             QStringLiteral("listPaymentMethods=500"),
             QStringLiteral("getWebPayments=500"),
             QStringLiteral("listDedicatedIps=500"),
             QStringLiteral("getDataExport=500"),
             QStringLiteral("listPushInstallations=500"),
             QStringLiteral("listInvitations=500"),
             QStringLiteral("updateMe=500"),
             QStringLiteral("updateDevice=500"),
             QStringLiteral("removeDevice=500"),
             QStringLiteral("checkThreat=500"),
             QStringLiteral("reportThreat=500"),
             QStringLiteral("claimReferral=400"),
             QStringLiteral("createTeam=500"),
             QStringLiteral("getExitIp=500")});
}

} // namespace corvane::test
