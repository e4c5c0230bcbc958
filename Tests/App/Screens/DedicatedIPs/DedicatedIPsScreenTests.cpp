/*
 * Runs the dedicated addresses screen against a signed-in model, a clock moved by hand and a local
 * HTTP server with scripted answers. Changes reach the screen in two ways: a test sets the model's
 * list and lets the events run, or it presses a button on the screen, whose request the server
 * answers, and waits for the row's busy state to end. Where a test needs a request to stay under
 * way, it holds the answer before pressing and releases it afterwards. The checks then read the
 * rows, the summary and the model's signals, so that both the content and the way it is announced
 * are covered.
 */
#include "../../Model/AccountService.h"

#include "Screens/DedicatedIPs/DedicatedIPsScreen.h"
#include "Screens/ScreenClock.h"

#include "AwaitTask.h"
#include "Locale/RelativeTime.h"
#include "Preferences/Preferences.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <chrono>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

// Upper bound in milliseconds for one wait on a signal; a wait ends as soon as the signal comes.
constexpr int kTimeoutMs = 5000;

// An active address in London with the fields that the rows need; the callers add kind, members,
// check time and upstream state where a test depends on them.
DedicatedIP address(const char* id, const char* ip, DedicatedIP::Owner owner) {
    DedicatedIP address;
    address.id = QString::fromLatin1(id);
    address.address = QString::fromLatin1(ip);
    address.locationCode = QStringLiteral("gb-lon");
    address.status = DedicatedIP::Status::active;
    address.owner = std::move(owner);
    return address;
}

// The signed-in account with three addresses: its own, a team's and a residential one of its own.
class DedicatedIPsScreenTest : public AccountTest {
protected:
    DedicatedIPsScreenTest() {
        await(model->startSession());
        const auto ada = DedicatedIP::Owner::user(QStringLiteral("u-1"), QStringLiteral("Ada"));
        DedicatedIP own = address("own", "192.0.2.1", ada);
        // The one address with a check time, so the summary's "last checked" must come from it.
        own.lastCheckedAt = clock.now().addSecs(-90);
        DedicatedIP team = address("team", "192.0.2.2",
                                   DedicatedIP::Owner::team(QStringLiteral("t-1"), QStringLiteral("Holt")));
        team.members = {{QStringLiteral("m-1"), QStringLiteral("Kay"), QStringLiteral("kay@example.com")}};
        DedicatedIP home = address("home", "198.51.100.7", ada);
        home.kind = DedicatedIP::Kind::residential;
        home.upstreamState = DedicatedIP::UpstreamState::up;
        model->setDedicatedIPs({own, team, home});
        // Built last, so the screen finds the three addresses in the model from its start.
        screen = std::make_unique<DedicatedIPsScreen>(*model, clock, true);
    }
    // Ends the screen before the base fixture takes down the model and the clock that it was built
    // on.
    ~DedicatedIPsScreenTest() override { screen.reset(); }

    // The ids in the order of the rows, so one comparison covers sorting, filtering and count.
    QStringList listed() const {
        QStringList ids;
        for (const DedicatedIPItem& item : screen->rows()->items())
            ids.append(item.ip.id);
        return ids;
    }
    const DedicatedIPItem& item(const char* id) const {
        // Looks the row up anew at each call, so a test sees the item as it stands after a change.
        // The id must be listed at that moment; for an address that may be gone, ask the screen's
        // state() instead.
        return screen->rows()->at(*screen->rows()->rowOf(QString::fromLatin1(id)));
    }
    static void settle() { QCoreApplication::processEvents(); }
    // Waits until the address's release and switch have ended.
    bool ended(const char* id) {
        const QString key = QString::fromLatin1(id);
        QSignalSpy received(&server, &LocalHTTPServer::requestReceived);
        // At most 200 turns of 25 ms, about five seconds, before the wait counts as failed.
        for (int turns = 0; turns < 200; ++turns) {
            // Runs events first, so that an answer already here is taken in before the state is
            // read. An address with nothing under way ends the wait in the first turn, which is
            // why the press must have marked its row busy before this is called.
            settle();
            const DedicatedIPRowState state = screen->state(key);
            if (!state.releasing && !state.fallbackBusy)
                return true;
            // Waiting also runs the event loop. A request reaching the server cuts the 25 ms
            // short; the answer's effect is then seen in a following turn.
            received.wait(25);
        }
        return false;
    }
    static QString path(const char* id) {
        return QStringLiteral("/v1/dedicated-ips/") + QString::fromLatin1(id);
    }

    std::unique_ptr<DedicatedIPsScreen> screen;
};

TEST_F(DedicatedIPsScreenTest, AnAddressKeepsItsRowWhileItsStateChanges) {
    EXPECT_EQ(listed(), (QStringList{"own", "team", "home"}));
    EXPECT_EQ(screen->listTitle(), QStringLiteral("Addresses · 3"));
    EXPECT_EQ(item("team").owner, QStringLiteral("Holt"));
    EXPECT_EQ(item("team").members.size(), 1);
    EXPECT_TRUE(item("own").releasable);
    EXPECT_FALSE(item("team").releasable);
    EXPECT_EQ(item("home").trafficNote, QStringLiteral("No port forwarding on residential IPs."));
    EXPECT_EQ(item("own").trafficNote, QString());

    QSignalSpy inserted(screen->rows(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(screen->rows(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(screen->rows(), &QAbstractItemModel::dataChanged);
    QSignalSpy moved(screen->rows(), &QAbstractItemModel::layoutChanged);
    QSignalSpy summary(screen.get(), &DedicatedIPsScreen::summaryChanged);
    // A copy, which is changed and handed back whole; the screen has to find out by itself which
    // row differs.
    QList<DedicatedIP> ips = model->dedicatedIPs();
    ips[1].status = DedicatedIP::Status::quarantined;
    model->setDedicatedIPs(ips);
    settle();
    EXPECT_EQ(item("team").statePill, (StatusPillContent{QStringLiteral("Unavailable"), StatusTone::amber}));
    EXPECT_FALSE(item("team").connectEnabled);
    // One signal whose first and last row are both 1: the other two rows are not announced as
    // changed.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 1);
    EXPECT_EQ(summary.count(), 0) << "nothing it sums up changed";

    // A residential address whose provider went down needs attention: it moves to the top, and a
    // pinned one follows it.
    ips[2].upstreamState = DedicatedIP::UpstreamState::down;
    model->setDedicatedIPs(ips);
    screen->setPinned(QStringLiteral("team"), true);
    settle();
    // From own, team, home to home, team, own: attention outranks a pin, and a pin outranks the
    // given order.
    EXPECT_EQ(listed(), (QStringList{"home", "team", "own"}));
    EXPECT_TRUE(item("team").pinned);
    // The pin is stored in the preferences as well, not just in the row.
    EXPECT_EQ(model->preferences().pinnedDedicatedIPs(), QSet<QString>{"team"});
    EXPECT_EQ(screen->summary().pinned, QStringLiteral("1 of 3"));
    // The quarantined team address is still in the list but does not count here: the one that
    // needs attention is the residential address.
    EXPECT_EQ(screen->summary().pill,
              (StatusPillContent{QStringLiteral("1 needs attention"), StatusTone::amber}));
    EXPECT_EQ(item("home").upstream->button, QStringLiteral("Use a Shared IP for Now"));
    // The new order comes as a layout change, not as rows taken out and put back. In Qt this is
    // what lets persistent indexes follow their rows.
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_GE(moved.count(), 1);
}

TEST_F(DedicatedIPsScreenTest, OneRowOpensAtATimeAndTheFilterNarrowsTheList) {
    QSignalSpy opened(screen.get(), &DedicatedIPsScreen::openIDChanged);
    screen->toggle(QStringLiteral("own"));
    EXPECT_TRUE(item("own").open);
    screen->toggle(QStringLiteral("team"));
    EXPECT_FALSE(item("own").open);
    EXPECT_TRUE(item("team").open);
    screen->toggle(QStringLiteral("team"));
    EXPECT_EQ(screen->openID(), std::nullopt);
    // Own opens, team takes its place, team closes: going straight from one row to another is
    // announced once, not as a close and an open.
    EXPECT_EQ(opened.count(), 3);

    ASSERT_EQ(screen->chips().size(), 3);
    // A team's chip carries its name and the number of its addresses.
    EXPECT_EQ(screen->chips()[2].label, QStringLiteral("Holt 1"));
    screen->setFilter(OwnerFilter::personal());
    EXPECT_EQ(listed(), (QStringList{"own", "home"}));
    EXPECT_TRUE(screen->chips()[1].selected);
    EXPECT_EQ(screen->listTitle(), QStringLiteral("Addresses · 3")) << "it counts every address";
    // The team filter goes by the team's name, not by its id "t-1".
    screen->setFilter(OwnerFilter::team(QStringLiteral("Holt")));
    EXPECT_EQ(listed(), QStringList{"team"});
}

TEST_F(DedicatedIPsScreenTest, RelativeTimesMoveWithTheClock) {
    const QDateTime checked = *item("own").ip.lastCheckedAt;
    EXPECT_EQ(item("own").checked,
              QStringLiteral("Checked ") + locale::formatRelativeTime(checked, clock.now()));
    EXPECT_EQ(screen->summary().lastChecked, locale::formatRelativeTime(checked, clock.now()));
    // Without a check time the row has no text at all, rather than one that says "never".
    EXPECT_EQ(item("team").checked, std::nullopt);
    QSignalSpy summary(screen.get(), &DedicatedIPsScreen::summaryChanged);
    // The check was 90 seconds ago at first and is a little over three hours ago now, so the text
    // has to change.
    clock.advance(3h);
    // The signal may already have come while the clock moved. A wait sees just the signals that
    // come after it starts, so the count is looked at first.
    ASSERT_TRUE(summary.count() > 0 || summary.wait(kTimeoutMs));
    EXPECT_EQ(screen->summary().lastChecked, locale::formatRelativeTime(checked, clock.now()));
    EXPECT_EQ(item("own").checked,
              QStringLiteral("Checked ") + locale::formatRelativeTime(checked, clock.now()));
}

TEST_F(DedicatedIPsScreenTest, AReleaseEndsInItsSentenceAStepUpOrTheAddressGone) {
    screen->askToRelease(QStringLiteral("own"), true);
    EXPECT_TRUE(item("own").state.confirmingRelease);

    // The first of three answers to the same request: a plain failure, which leaves its sentence
    // in the row.
    server.on("DELETE", path("own"), ScriptedResponse::problem(500, "broken"));
    screen->release(QStringLiteral("own"));
    EXPECT_TRUE(item("own").state.releasing);
    // Pressing release ends the question, so the row doesn't ask and work at the same time.
    EXPECT_FALSE(item("own").state.confirmingRelease);
    ASSERT_TRUE(ended("own"));
    EXPECT_EQ(screen->state(QStringLiteral("own")).releaseError, releaseFailureText());

    QList<DedicatedIP> asked;
    QObject::connect(screen.get(), &DedicatedIPsScreen::stepUpRequired,
                     [&asked](const DedicatedIP& ip) { asked.append(ip); });
    // This refusal is no failure to the person: the screen hands the address on through its
    // signal, and the sentence left by the first attempt is cleared.
    server.on("DELETE", path("own"), ScriptedResponse::problem(403, "step_up_required"));
    screen->release(QStringLiteral("own"));
    ASSERT_TRUE(ended("own"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().id, QStringLiteral("own"));
    EXPECT_EQ(screen->state(QStringLiteral("own")).releaseError, std::nullopt);

    // Once released, the refreshed account lists it no more, and its row goes; a second press while
    // the release runs sends nothing.
    server.on("DELETE", path("own"), noContent);
    // Held until both presses are made, so that the second one surely meets a release still under
    // way.
    server.hold("DELETE", path("own"));
    server.on("GET", QStringLiteral("/v1/dedicated-ips"), data(200, QJsonArray{}));
    screen->release(QStringLiteral("own"));
    screen->release(QStringLiteral("own"));
    server.release("DELETE", path("own"));
    ASSERT_TRUE(ended("own"));
    // One request for the 500, one for the 403 and one for the two presses together.
    EXPECT_EQ(server.requests("DELETE", path("own")).size(), 3);
    // Read through state(), since the row may be gone by now and item() needs a listed id.
    EXPECT_EQ(screen->state(QStringLiteral("own")).releaseError, std::nullopt);
    settle();
    EXPECT_EQ(listed(), QStringList{});
    EXPECT_FALSE(screen->hasIPs());
}

TEST_F(DedicatedIPsScreenTest, ASwitchToASharedIPThatFailsSaysSoAndLetsThePersonTryAgain) {
    const QString fallback = path("home") + QStringLiteral("/shared-fallback");
    server.on("POST", fallback, ScriptedResponse::problem(409, "conflict"));
    // Without the hold the first switch could end before the second press, and the count of one
    // request would prove nothing.
    server.hold("POST", fallback);
    screen->setSharedFallback(QStringLiteral("home"), true);
    EXPECT_TRUE(item("home").state.fallbackBusy);
    screen->setSharedFallback(QStringLiteral("home"), true);
    server.release("POST", fallback);
    ASSERT_TRUE(ended("home"));
    EXPECT_EQ(server.requests("POST", fallback).size(), 1);
    EXPECT_EQ(item("home").state.fallbackError, fallbackFailureText());

    // A taken switch is answered with the address as it now stands. Kind and upstream state are
    // set because the row's button text depends on them.
    QJsonObject body = facadetest::dedicatedIpBody(QStringLiteral("home"));
    body.insert(QStringLiteral("kind"), QStringLiteral("residential"));
    body.insert(QStringLiteral("upstreamState"), QStringLiteral("shared_fallback"));
    server.on("POST", fallback, data(200, body));
    screen->setSharedFallback(QStringLiteral("home"), true);
    ASSERT_TRUE(ended("home"));
    settle();
    // The retry clears the sentence that the refused switch left.
    EXPECT_EQ(item("home").state.fallbackError, std::nullopt);
    EXPECT_EQ(item("home").upstream->button, QStringLiteral("Go Back to the Residential IP"));
}

// The requests are the screen's: a screen that went hears nothing of their end, while the model
// still takes the answer in.
TEST_F(DedicatedIPsScreenTest, AReleaseUnderWayEndsWithoutTheScreen) {
    server.on("DELETE", path("own"), noContent);
    server.hold("DELETE", path("own"));
    screen->release(QStringLiteral("own"));
    QSignalSpy received(&server, &LocalHTTPServer::requestReceived);
    // The request must have reached the server before the screen goes, or the test would not cover
    // a release under way. It may have arrived before the spy was made, so the requests are looked
    // at before waiting.
    ASSERT_TRUE(!server.requests("DELETE", path("own")).isEmpty() || received.wait(kTimeoutMs));
    // Taken before the answer is let go. A further listing is then the sign that the model took
    // the answer in, as the screen is no longer there to ask.
    const qsizetype listings = count("GET", "/v1/dedicated-ips");
    screen.reset();
    server.release("DELETE", path("own"));
    for (int turns = 0; turns < 200 && count("GET", "/v1/dedicated-ips") == listings; ++turns)
        received.wait(25);
    EXPECT_GT(count("GET", "/v1/dedicated-ips"), listings);
}

// Connect goes through an address that can carry traffic; the one in use disconnects instead.
TEST_F(DedicatedIPsScreenTest, ConnectsThroughAnAddressThatMayAndDisconnectsTheOneInUse) {
    QList<DedicatedIP> ips = model->dedicatedIPs();
    ips[1].status = DedicatedIP::Status::quarantined;
    model->setDedicatedIPs(ips);
    settle();
    const std::optional<ConnectTarget> before = model->target();
    screen->connectOrDisconnect(QStringLiteral("team"));
    // A quarantined address is refused on the press itself, not just by a disabled button: neither
    // the target nor the connection moves.
    EXPECT_EQ(model->target(), before);
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Disconnected>());

    ASSERT_TRUE(item("own").connectEnabled);
    screen->connectOrDisconnect(QStringLiteral("own"));
    // The target takes both the id and the location code from the address.
    EXPECT_EQ(model->target(), ConnectTarget::dedicatedIP(QStringLiteral("own"), QStringLiteral("gb-lon")));
    ASSERT_TRUE(model->connectionState().isActive());
    settle();
    EXPECT_TRUE(item("own").inUse);
    EXPECT_EQ(screen->summary().inUse, QStringLiteral("192.0.2.1"));
    // The same call as above now disconnects, because this address is the one in use.
    screen->connectOrDisconnect(QStringLiteral("own"));
    EXPECT_FALSE(model->connectionState().isActive());
    settleTunnelCommands();
}

TEST_F(DedicatedIPsScreenTest, ButtonsAskThePageForTheirSheets) {
    QList<MacSheet> sheets;
    QObject::connect(screen.get(), &DedicatedIPsScreen::sheetRequested,
                     [&sheets](const MacSheet& sheet) { sheets.append(sheet); });
    // The person administers no team here: no sheet to choose who uses the team's address.
    screen->chooseAccess(QStringLiteral("team"));
    EXPECT_EQ(item("team").manageableTeam, std::nullopt);
    screen->topUp(QStringLiteral("home"));
    // An id that isn't listed opens nothing, so one sheet is expected from the three calls.
    screen->topUp(QStringLiteral("gone"));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.first(), MacSheet::checkout(topUpOrder(*model, item("home").ip)));
}

} // namespace
} // namespace corvane::test
