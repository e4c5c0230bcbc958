// One running application: a second start hands its address over the session bus and ends, in two
// real processes. And which arguments count as addresses of the application's scheme.

#include "WebAuthentication/SchemeCallbacks.h"
#include "WebAuthentication/SingleInstance.h"
#include "WebAuthentication/Successor.h"

#include "TestPeer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace corvane::platform;

namespace {

QString busName() {
    return QStringLiteral("com.hollin.corvanevpn.test%1").arg(QCoreApplication::applicationPid());
}

} // namespace

TEST(SingleInstance, ASecondStartHandsItsAddressToTheRunningOne) {
    SingleInstance running(busName());
    ASSERT_TRUE(running.claim());
    QSignalSpy opened(&running, &SingleInstance::opened);

    // Handed over as written: a parsed address would have lower-cased the host.
    std::unique_ptr<QProcess> second =
        corvane::test::startPeer({QStringLiteral("start"), busName(), QStringLiteral("--flag"),
                                  QStringLiteral("corvanevpn://Devices/x?code=a%2Fb&state=s")});
    ASSERT_TRUE(opened.wait(10000) || opened.size() == 1) << "nothing was handed over";
    ASSERT_TRUE(second->waitForFinished(10000));

    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(second->readAllStandardOutput().trimmed(), "handed-off");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].toString(), QStringLiteral("corvanevpn://Devices/x?code=a%2Fb&state=s"));
}

// A start asks for the name and does its own work before it reads the answer; a second start that
// finds the name owned in that time hands its address over all the same.
TEST(SingleInstance, AnAddressHandedOverBeforeTheAnswerIsReadArrives) {
    SingleInstance running(busName());
    QSignalSpy opened(&running, &SingleInstance::opened);
    running.ask();
    QDBusConnectionInterface* names = QDBusConnection::sessionBus().interface();
    ASSERT_TRUE(QTest::qWaitFor([&] { return names->isServiceRegistered(busName()).value(); }, 10000));

    std::unique_ptr<QProcess> second = corvane::test::startPeer(
        {QStringLiteral("start"), busName(), QStringLiteral("corvanevpn://pause?minutes=5")});
    ASSERT_TRUE(opened.wait(10000) || opened.size() == 1) << "nothing was handed over";
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->readAllStandardOutput().trimmed(), "handed-off");
    EXPECT_EQ(opened[0][0].toString(), QStringLiteral("corvanevpn://pause?minutes=5"));
    EXPECT_TRUE(running.answer());
    EXPECT_TRUE(running.answer()) << "asked again, the answer stands";
}

TEST(SingleInstance, TheFirstStartRunsAndTheNameIsFreeAgainWhenItEnds) {
    {
        SingleInstance first(busName());
        ASSERT_TRUE(first.claim());
        EXPECT_EQ(corvane::test::runPeer({QStringLiteral("start"), busName()}).trimmed(), "handed-off");
    }
    EXPECT_EQ(corvane::test::runPeer({QStringLiteral("start"), busName()}).trimmed(), "primary");
}

// A copy started by its predecessor (a move, an update) waits for the predecessor to let go of the
// name however slowly it ends, and only a name held by someone else makes it a second start.
TEST(SingleInstance, ASuccessorWaitsForItsPredecessorToLetGo) {
    std::unique_ptr<QProcess> predecessor = corvane::test::startPeer({QStringLiteral("hold"), busName()});
    ASSERT_TRUE(predecessor->waitForReadyRead(10000));
    ASSERT_EQ(predecessor->readLine().trimmed(), "holding");

    // Someone else's name: a second start at once.
    EXPECT_FALSE(SingleInstance(busName()).claim(QCoreApplication::applicationPid()));

    // A slow teardown: the predecessor lets go only after many of the successor's looks.
    QTimer::singleShot(std::chrono::milliseconds(1500), predecessor.get(),
                       [&] { predecessor->closeWriteChannel(); });
    SingleInstance successor(busName());
    EXPECT_TRUE(successor.claim(predecessor->processId(), std::chrono::milliseconds(100)));
    EXPECT_TRUE(predecessor->waitForFinished(10000));

    EXPECT_EQ(Successor::predecessor(
                  {QStringLiteral("CorvaneVPN"), QStringLiteral("--predecessor"), QStringLiteral("42")}),
              42);
    EXPECT_EQ(Successor::predecessor({QStringLiteral("CorvaneVPN"), QStringLiteral("--predecessor")}),
              std::nullopt);
    EXPECT_EQ(Successor::predecessor({QStringLiteral("--predecessor"), QStringLiteral("x")}), std::nullopt);
}

// A program that starts its successor lets go of the name at once, before its own teardown: a
// start meanwhile (the successor) is the running instance, not a second start.
TEST(SingleInstance, StartingASuccessorLetsGoOfTheNameAtOnce) {
    SingleInstance running(busName());
    ASSERT_TRUE(running.claim());
    EXPECT_EQ(corvane::test::runPeer({QStringLiteral("start"), busName()}).trimmed(), "handed-off");
    Successor::started();
    EXPECT_EQ(corvane::test::runPeer({QStringLiteral("start"), busName()}).trimmed(), "primary");
    // Said again, or after the instance went, it does nothing.
    Successor::started();
}

TEST(SingleInstance, OnlyAddressesOfTheApplicationsSchemeAreHandedOver) {
    SingleInstance running(busName());
    ASSERT_TRUE(running.claim());
    QSignalSpy opened(&running, &SingleInstance::opened);

    EXPECT_FALSE(SingleInstance::handOff(busName(), QStringLiteral("https://evil.example/")));
    EXPECT_FALSE(SingleInstance::handOff(QStringLiteral("com.hollin.corvanevpn.nobody"),
                                         QStringLiteral("corvanevpn://pause")));
    EXPECT_TRUE(opened.isEmpty());

    EXPECT_EQ(
        SingleInstance::schemeAddresses(
            {QStringLiteral("corvanevpn://pause?minutes=5"), QStringLiteral("--x"),
             QStringLiteral("https://a.example"), QStringLiteral("CORVANEVPN://report"),
             QString(9000, QLatin1Char('a')).prepend(QStringLiteral("corvanevpn://"))}),
        (QStringList{QStringLiteral("corvanevpn://pause?minutes=5"), QStringLiteral("CORVANEVPN://report")}))
        << "kept as written, for the link's own comparison";
}
