/*
 * Checks how the app model becomes the status that widgets show, and how connect targets map to
 * the text ids used in it. The builder tests seed the model, vary an input such as state, target
 * or phase, build the status and compare its fields or its list of places. The title and the
 * failure text come from the caller, while the other checked fields follow the model. The last two
 * tests work without a model: they read ids as text and take targets to an id and back.
 */
#include "../Model/ModelFixture.h"

#include "Status/ConnectTargetID.h"
#include "Status/WidgetStatus.h"

#include "Coding/ReferenceDate.h"

namespace corvane::test {
namespace {

using Kind = SharedStatus::Kind;
using Place = SharedStatus::Place;

const QDateTime kSince(QDate(2026, 5, 1), QTime(7, 30), Qt::UTC);
const QString kFailure = QStringLiteral("The connection could not be set up.");

// The default code is also the location of the IPs that dedicatedIP() makes, so an id from the
// seeded list and its place fit together without further arguments.
ConnectTarget dedicated(const char* id, const char* code = "gb-lon") {
    return ConnectTarget::dedicatedIP(QString::fromLatin1(id), QString::fromLatin1(code));
}

TunnelStatus tunnelWith(std::optional<QString> exitIP, quint64 received = 5000, quint64 sent = 700) {
    TunnelStatus status;
    status.exitIP = std::move(exitIP);
    status.bytesReceived = received;
    status.bytesSent = sent;
    return status;
}

ExitIP exitAt(const char* ip) {
    return ExitIP{.ip = QString::fromLatin1(ip)};
}

class WidgetStatusBuilder : public ModelTest {
protected:
    // A registered paid computer with a personal and a team dedicated IP, aimed at London.
    AppModel::Seed seed() {
        AppModel::Seed s = registeredPaid();
        DedicatedIP team = teamIP("d-2", "Northwind");
        team.address = QStringLiteral("198.51.100.9");
        team.locationCode = QStringLiteral("de-fra");
        s.dedicatedIPs = {dedicatedIP("d-1"), team};
        s.target = at("gb-lon");
        s.status = tunnelWith(QStringLiteral("203.0.113.5"));
        return s;
    }
    // Hands over a failure text whatever the state is, so the tests also show that a state other
    // than failed ignores it.
    SharedStatus build(std::optional<QString> failure = kFailure) {
        return WidgetStatus::build(*model, QStringLiteral("Headline"), failure);
    }
    // Reduces the places to their ids, so that order and membership can be compared without
    // spelling out the labels.
    static QStringList ids(const QList<Place>& places) {
        QStringList result;
        for (const Place& place : places)
            result.append(place.id);
        return result;
    }
};

TEST_F(WidgetStatusBuilder, TheConnectionStateSetsKindNoteSinceAndCounters) {
    struct Case {
        ConnectionState state;
        Kind kind;
        std::optional<QString> note;
        std::optional<QDateTime> since;
        quint64 received, sent;
    };
    const QString shared = QStringLiteral("Shared IP");
    // Received and sent differ, 5000 against 700, so swapped counters would fail. The failed row
    // is the one whose note is the caller's text; the others show the label of the target's IP.
    // Only the connected row has a start date.
    const Case cases[] = {
        {ConnectionState::connecting(), Kind::connecting, shared, std::nullopt, 5000, 700},
        {ConnectionState::connected(kSince), Kind::protected_, shared, kSince, 5000, 700},
        {ConnectionState::reconnecting(), Kind::reconnecting, shared, std::nullopt, 5000, 700},
        // Counters that a stopped tunnel left behind are not shown.
        {ConnectionState::disconnected(), Kind::off, shared, std::nullopt, 0, 0},
        {ConnectionState::failed(FailureReason::handshakeTimeout), Kind::actionNeeded, kFailure, std::nullopt,
         0, 0},
    };
    for (const Case& c : cases) {
        AppModel::Seed s = seed();
        // Seeds the whole model again for each row, so that no row depends on the state before it.
        s.state = c.state;
        model->seed(s);
        const SharedStatus status = build();
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(status.kind, c.kind);
        EXPECT_EQ(status.title, QStringLiteral("Headline"));
        EXPECT_EQ(status.note, c.note);
        EXPECT_EQ(status.connectedSince, c.since);
        EXPECT_EQ(status.bytesReceived, c.received);
        EXPECT_EQ(status.bytesSent, c.sent);
        EXPECT_EQ(status.ip, QStringLiteral("203.0.113.5")); // whatever the state
        // The build puts a fixed date here and not the current time, so the passing of time alone
        // does not make two built statuses differ.
        EXPECT_EQ(status.updatedAt, coding::ReferenceDate::distantPast());
    }
}

TEST_F(WidgetStatusBuilder, FailedWithoutATextHasNoNoteAndActiveWithoutATunnelStatusCountsNothing) {
    AppModel::Seed s = seed();
    s.state = ConnectionState::failed(FailureReason::handshakeTimeout);
    model->seed(s);
    // The explicit nullopt replaces the default text. The note then stays absent and does not fall
    // back to "Shared IP", although the target is a shared location.
    EXPECT_EQ(build(std::nullopt).note, std::nullopt);

    model->seed(seed());
    model->setMachine(ConnectionMachine(ConnectionState::connected(kSince), clock.now()));
    // Takes away the counters and the tunnel's exit address together. The counters then read 0,
    // while the address is absent: the target is a shared location, so there is no dedicated IP to
    // supply one.
    model->setTunnelStatus(std::nullopt);
    const SharedStatus status = build();
    EXPECT_EQ(status.bytesReceived, 0u);
    EXPECT_EQ(status.bytesSent, 0u);
    EXPECT_EQ(status.ip, std::nullopt);
}

TEST_F(WidgetStatusBuilder, TheAddressComesFromTheExitCheckThenTheTunnelThenTheDedicatedIP) {
    struct Case {
        const char* name;
        std::optional<ExitIP> exitCheck;
        std::optional<QString> tunnelExit;
        std::optional<ConnectTarget> target;
        std::optional<QString> ip;
    };
    const Case cases[] = {
        {"exit check first", exitAt("192.0.2.1"), QStringLiteral("203.0.113.5"), dedicated("d-1"),
         QStringLiteral("192.0.2.1")},
        {"then the tunnel", std::nullopt, QStringLiteral("203.0.113.5"), dedicated("d-1"),
         QStringLiteral("203.0.113.5")},
        {"then the dedicated IP", std::nullopt, std::nullopt, dedicated("d-2", "de-fra"),
         QStringLiteral("198.51.100.9")},
        {"a dedicated IP that left the list", std::nullopt, std::nullopt, dedicated("gone"), std::nullopt},
        {"a shared location", std::nullopt, std::nullopt, at("gb-lon"), std::nullopt},
        {"no target", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        AppModel::Seed s = seed();
        s.exitCheck = c.exitCheck;
        // A tunnel status is set in each row, also where it has no exit address. The fallback
        // therefore has to look at the address and not at whether a status exists.
        s.status = tunnelWith(c.tunnelExit);
        s.target = c.target;
        model->seed(s);
        EXPECT_EQ(build().ip, c.ip) << c.name;
    }
}

TEST_F(WidgetStatusBuilder, TheTargetSetsPlaceNoteDedicatedAndNext) {
    struct Case {
        const char* name;
        std::optional<ConnectTarget> target;
        std::optional<QString> place;
        std::optional<QString> note;
        bool isDedicated;
        std::optional<Place> next;
    };
    // A known code is shown by its place name, as here; an unknown one such as zz-nowhere is shown
    // as it stands.
    const QString london = QStringLiteral("City gb-lon, XX");
    // The status note has the long label, such as "Your dedicated IP · Personal", and next has the
    // short one, "Personal". For the IP that left the list, isDedicated stays true because it
    // follows the kind of target, while note and label fall back to the shared wording and the
    // address is absent. The smart row asks the model for its label while this array is built,
    // before the loop seeds anything, so that label must not depend on the seed.
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt, std::nullopt, false, std::nullopt},
        {"known location", at("gb-lon"), london, QStringLiteral("Shared IP"), false,
         Place{QStringLiteral("location:gb-lon"), london, QStringLiteral("Shared"), std::nullopt}},
        {"unknown location", at("zz-nowhere"), QStringLiteral("zz-nowhere"), QStringLiteral("Shared IP"),
         false,
         Place{QStringLiteral("location:zz-nowhere"), QStringLiteral("zz-nowhere"), QStringLiteral("Shared"),
               std::nullopt}},
        {"personal IP", dedicated("d-1"), london, QStringLiteral("Your dedicated IP · Personal"), true,
         Place{QStringLiteral("dedicated:d-1:gb-lon"), london, QStringLiteral("Personal"),
               QStringLiteral("198.51.100.7")}},
        {"team IP", dedicated("d-2", "de-fra"), QStringLiteral("City de-fra, XX"),
         QStringLiteral("Dedicated IP · Northwind"), true,
         Place{QStringLiteral("dedicated:d-2:de-fra"), QStringLiteral("City de-fra, XX"),
               QStringLiteral("Northwind"), QStringLiteral("198.51.100.9")}},
        {"IP that left the list", dedicated("gone"), london, QStringLiteral("Shared IP"), true,
         Place{QStringLiteral("dedicated:gone:gb-lon"), london, QStringLiteral("Shared"), std::nullopt}},
        {"smart, nothing chosen yet", ConnectTarget::smart(), QStringLiteral("Smart location"),
         model->ipLabel(ConnectTarget::smart()), false,
         Place{QStringLiteral("smart"), QStringLiteral("Smart location"), QStringLiteral("Shared"),
               std::nullopt}},
    };
    for (const Case& c : cases) {
        AppModel::Seed s = seed();
        s.target = c.target;
        model->seed(s);
        const SharedStatus status = build();
        EXPECT_EQ(status.place, c.place) << c.name;
        EXPECT_EQ(status.note, c.note) << c.name;
        EXPECT_EQ(status.isDedicated, c.isDedicated) << c.name;
        EXPECT_EQ(status.next, c.next) << c.name;
    }
}

TEST_F(WidgetStatusBuilder, PlacesListPinnedIPsFirstThenSmartOnlyWhenChosenThenLocations) {
    AppModel::Seed s = seed();
    // An IP without an address is still being set up and must not be offered, so it is missing
    // from the expected ids.
    DedicatedIP settingUp = dedicatedIP("d-setup");
    settingUp.address.clear();
    // Pinned and unpinned IPs alternate. To arrive at p-1, p-2, u-1, u-2 the build has to move the
    // pinned ones ahead and leave u-1 before u-2.
    s.dedicatedIPs = {dedicatedIP("u-1"),
                      dedicatedIP("p-1"),
                      settingUp,
                      dedicatedIP("u-2"),
                      dedicatedIP("off", "gb-lon", DedicatedIP::Status::releasing),
                      dedicatedIP("p-2")};
    model->seed(s);
    // "off" is pinned as well but is being released, and a pin does not bring such an IP back into
    // the list.
    preferences->setPinnedDedicatedIPs({QStringLiteral("p-1"), QStringLiteral("p-2"), QStringLiteral("off")});

    // The expected tail is taken from the model itself, so the test checks where the locations go
    // and not which of them qualify. The size check below keeps an empty list from passing
    // unnoticed.
    QStringList locations;
    for (const Location& location : model->connectableLocations())
        locations.append(QStringLiteral("location:") + location.code);
    ASSERT_EQ(locations.size(), 3);
    const QStringList ips = {QStringLiteral("dedicated:p-1:gb-lon"), QStringLiteral("dedicated:p-2:gb-lon"),
                             QStringLiteral("dedicated:u-1:gb-lon"), QStringLiteral("dedicated:u-2:gb-lon")};

    EXPECT_EQ(ids(build().places), ips + locations);
    // Only the target changes between these builds, so the smart entry has to come and go with it.
    model->setTarget(ConnectTarget::smart());
    EXPECT_EQ(ids(build().places), ips + QStringList{QStringLiteral("smart")} + locations);
    model->setTarget(std::nullopt);
    EXPECT_EQ(ids(build().places), ips + locations);
    EXPECT_EQ(build().places.first(),
              (Place{QStringLiteral("dedicated:p-1:gb-lon"), QStringLiteral("City gb-lon, XX"),
                     QStringLiteral("Personal"), QStringLiteral("198.51.100.7")}));
}

TEST_F(WidgetStatusBuilder, SignedInWhileReadyOrAwaitingPermission) {
    const std::pair<AppModel::Phase, bool> cases[] = {{AppModel::Phase::launching, false},
                                                      {AppModel::Phase::signedOut, false},
                                                      {AppModel::Phase::needsPermission, true},
                                                      {AppModel::Phase::ready, true}};
    // The account is registered in each row, yet launching and signedOut give false: the phase
    // decides, not the registration.
    model->seed(seed());
    for (const auto& [phase, signedIn] : cases) {
        model->setPhase(phase);
        EXPECT_EQ(build().signedIn, signedIn) << static_cast<int>(phase);
    }
}

TEST(ConnectTargetID, ReadsOnlyTheThreeForms) {
    // Empty parts between colons do not count: "location::gb-lon" still gives two parts, while
    // ":::" gives none. The number of parts has to fit the form, so "location:gb:lon" with three
    // and "dedicated:d-1" with two are refused, as is "smart" with anything after it. The first
    // word is matched with its case, so "Smart" is not a target.
    const std::pair<const char*, std::optional<ConnectTarget>> cases[] = {
        {"smart", ConnectTarget::smart()},
        {"location:gb-lon", at("gb-lon")},
        {"location::gb-lon", at("gb-lon")},
        {"dedicated:d-1:gb-lon", dedicated("d-1")},
        {"location", std::nullopt},
        {"location:gb:lon", std::nullopt},
        {"dedicated:d-1", std::nullopt},
        {"smart:gb-lon", std::nullopt},
        {"Smart", std::nullopt},
        {"Location:gb-lon", std::nullopt},
        {"", std::nullopt},
        {":::", std::nullopt},
    };
    for (const auto& [id, target] : cases)
        EXPECT_EQ(ConnectTargetID::target(QString::fromLatin1(id)), target) << id;
}

TEST(ConnectTargetID, EveryTargetSurvivesTheRoundTrip) {
    // No id or code here contains a colon. One inside a part would be taken for a separator and
    // change the number of parts on the way back.
    const ConnectTarget targets[] = {ConnectTarget::smart(), at("gb-lon"), dedicated("d-1", "de-fra"),
                                     dedicated("0f8e-77", "us-nyc")};
    // The trip starts from the target and not from the text, because two texts can mean one
    // target: "location:gb-lon" and "location::gb-lon" read the same, so they cannot both come
    // back unchanged.
    for (const ConnectTarget& target : targets)
        EXPECT_EQ(ConnectTargetID::target(ConnectTargetID::id(target)), target)
            << ConnectTargetID::id(target).toStdString();
}

} // namespace
} // namespace corvane::test
