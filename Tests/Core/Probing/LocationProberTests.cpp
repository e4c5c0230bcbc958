/*
 * Runs the location prober against local UDP peers that echo, delay, stay silent, garble, repeat
 * or vanish, and checks the reply times and load it reports. A probe takes a list of targets,
 * sends up to three requests to each, and yields a map from target code to result once the
 * sessions have ended. A session ends at its third reply or at the deadline set by its schedule,
 * and failure shows as an empty result, not a missing entry. Further tests bind probes to a
 * network interface and check that they do not leave by another.
 */
#include "Probing/LocationProber.h"
#include "Probing/ProbeSession.h"

#include "AwaitTask.h"
#include "ProbeEchoPeer.h"

#include <QNetworkInterface>
#include <QSet>

#include <gtest/gtest.h>

using namespace corvane;
using namespace std::chrono_literals;
using test::ProbeEchoPeer;
using Mode = ProbeEchoPeer::Mode;

namespace {

ProbeTarget target(const char* code, const ProbeEchoPeer& peer) {
    return ProbeTarget{QString::fromLatin1(code), {peer.host(), peer.port()}};
}

ProbeTarget target(const char* code, const QString& host, quint16 port) {
    return ProbeTarget{QString::fromLatin1(code), {host, port}};
}

ProbeResults probe(const QList<ProbeTarget>& targets, std::optional<PhysicalNetwork> network = std::nullopt,
                   ProbeSchedule schedule = {}) {
    LocationProber prober(schedule);
    // The wait happens inside this function, so the local prober outlives the task it started.
    return test::await(prober.probe(targets, std::move(network)));
}

PhysicalNetwork networkOn(platform::NetworkInterface interface) {
    return PhysicalNetwork::fromInterface(interface);
}

// The index is looked up by the name "lo", as Linux calls its loopback device.
platform::NetworkInterface loopback() {
    return {QStringLiteral("lo"),
            QNetworkInterface::interfaceIndexFromName(QStringLiteral("lo")),
            platform::InterfaceType::loopback,
            {QHostAddress(QHostAddress::LocalHost)}};
}

// Requests as the peer saw them: the magic, then a nonce used once.
void expectWellFormedRequests(const ProbeEchoPeer& peer, qsizetype count) {
    // This ASSERT leaves only the helper; the calling test carries on with its own checks.
    ASSERT_EQ(peer.received().size(), count);
    QSet<QByteArray> nonces;
    for (const QByteArray& request : peer.received()) {
        // Eight bytes of magic and eight of nonce make 16, which is why mid(8) below yields
        // exactly the nonce.
        EXPECT_EQ(request.size(), 16);
        EXPECT_TRUE(request.startsWith("CVPNPRB1"));
        nonces.insert(request.mid(8));
    }
    // The set drops repeats, so a reused nonce would make it smaller than the count.
    EXPECT_EQ(nonces.size(), count) << "every request carries its own nonce";
}

} // namespace

TEST(LocationProber, MeasuresEveryTargetAtOnceByWhatItsPeerAnswers) {
    // The peers get different load figures, so a reply credited to the wrong target would show up
    // in the checks below.
    ProbeEchoPeer prompt(Mode::echo, 0ms, 30);
    ProbeEchoPeer delayed(Mode::echo, 150ms, 60);
    ProbeEchoPeer silent(Mode::silent);
    ProbeEchoPeer malformed(Mode::malformed);
    ProbeEchoPeer duplicate(Mode::duplicate, 0ms, 10);
    ProbeEchoPeer oneThenGone(Mode::echoOnceThenClose, 0ms, 77);
    // Nothing listens on this port, so its target can get no reply.
    const quint16 closed = test::closedUdpPort();

    const ProbeResults results = probe({
        target("ng-los", prompt),
        target("gh-acc", delayed),
        target("ke-nbo", silent),
        target("za-jnb", malformed),
        target("gb-lon", duplicate),
        target("us-nyc", oneThenGone),
        target("de-fra", QStringLiteral("127.0.0.1"), closed),
        target("fr-par", QStringLiteral("probe.invalid"), 51820),
    });

    // Targets that fail, even on name lookup, still have an entry, so callers can tell a failed
    // probe from one not asked for.
    EXPECT_EQ(
        QSet<QString>(results.keyBegin(), results.keyEnd()),
        (QSet<QString>{"ng-los", "gh-acc", "ke-nbo", "za-jnb", "gb-lon", "us-nyc", "de-fra", "fr-par"}));

    const ProbeResult& fast = results["ng-los"];
    ASSERT_EQ(fast.repliesMs.size(), 3);
    EXPECT_EQ(fast.load, 30);
    for (double ms : fast.repliesMs)
        EXPECT_GT(ms, 0.0);
    expectWellFormedRequests(prompt, 3);

    const ProbeResult& slow = results["gh-acc"];
    // With requests 100 ms apart the third leaves at about 200 ms and is answered at about 350 ms,
    // well within the default deadline of one second.
    ASSERT_EQ(slow.repliesMs.size(), 3);
    EXPECT_EQ(slow.load, 60);
    for (double ms : slow.repliesMs)
        EXPECT_GE(ms, 150.0) << "timed from the request, not from an earlier or later point";

    // Silence leaves no replies and no load, the same as a default result, yet three requests were
    // sent.
    EXPECT_EQ(results["ke-nbo"], ProbeResult{});
    expectWellFormedRequests(silent, 3);

    EXPECT_EQ(results["za-jnb"], ProbeResult{}) << "malformed replies count for nothing";
    expectWellFormedRequests(malformed, 3);

    EXPECT_EQ(results["gb-lon"].repliesMs.size(), 3) << "a duplicate adds no round trip";
    EXPECT_EQ(results["gb-lon"].load, 10) << "nor changes the load";

    // One reply before the close is enough for a result: the later failures do not wipe the time
    // or load already gathered.
    EXPECT_EQ(results["us-nyc"].repliesMs.size(), 1) << "what came before the port closed is kept";
    EXPECT_EQ(results["us-nyc"].load, 77);

    EXPECT_EQ(results["de-fra"], ProbeResult{});
    EXPECT_EQ(results["fr-par"], ProbeResult{});
}

TEST(LocationProber, NothingToProbeIsAnEmptyAnswerAtOnce) {
    LocationProber prober;
    auto task = prober.probe({}, std::nullopt);
    // Checked before any waiting, so the task must already be finished when probe returns.
    EXPECT_TRUE(task.isReady()) << "no socket, no wait";
    EXPECT_TRUE(test::await(std::move(task)).isEmpty());
}

TEST(LocationProber, ASessionEndsWithItsThirdReply) {
    // A deadline of a minute: only the third reply can end these sessions before the wait fails.
    ProbeEchoPeer prompt(Mode::echo, 0ms, 5);
    // At 40 ms a reply comes before the next request is due, so the session must wait for three
    // replies and not stop when nothing is outstanding.
    ProbeEchoPeer delayed(Mode::echo, 40ms, 6);
    const ProbeResults results =
        probe({target("a", prompt), target("b", delayed)}, std::nullopt, ProbeSchedule{100ms, 60s});
    EXPECT_EQ(results["a"].repliesMs.size(), 3);
    EXPECT_EQ(results["b"].repliesMs.size(), 3);
    EXPECT_EQ(results["b"].load, 6);
}

TEST(LocationProber, OfTwoTargetsWithOneCodeTheLaterEndingCounts) {
    ProbeEchoPeer prompt(Mode::echo, 0ms, 20);
    ProbeEchoPeer silent(Mode::silent);
    // The silent one, first in the list, ends at the deadline, long after the prompt one's third reply.
    const ProbeResults results =
        probe({target("x", silent), target("x", prompt)}, std::nullopt, ProbeSchedule{100ms, 3s});
    // Results are stored under the code as sessions end, so the silent one, ending last, replaces
    // the three good replies with an empty result.
    EXPECT_EQ(results, (ProbeResults{{"x", ProbeResult{}}})) << "completion order, not list order";
    // The prompt target was still probed in full; only its result was replaced.
    EXPECT_EQ(prompt.received().size(), 3);
}

TEST(LocationProber, ProbesLeaveThroughTheNetworksInterface) {
    ProbeEchoPeer onLoopback(Mode::echo, 0ms, 15);
    const ProbeResults viaLo = probe({target("lo", onLoopback)}, networkOn(loopback()));
    EXPECT_EQ(viaLo["lo"].repliesMs.size(), 3);
    for (const QHostAddress& sender : onLoopback.senders())
        EXPECT_EQ(sender, QHostAddress(QHostAddress::LocalHost));

    // An interface that is not there can't carry anything: the probe fails rather than take
    // another route.
    ProbeEchoPeer unreached(Mode::echo);
    const platform::NetworkInterface missing{
        QStringLiteral("nosuch0"), 999, platform::InterfaceType::wifi, {}};
    EXPECT_EQ(probe({target("gone", unreached)}, networkOn(missing)),
              (ProbeResults{{"gone", ProbeResult{}}}));
    // An empty result alone could also mean lost replies. That the peer saw no request proves
    // nothing went out by another route.
    EXPECT_TRUE(unreached.received().isEmpty());
}

TEST(LocationProber, ProbesBoundToAnotherInterfaceNeverLeaveByLoopback) {
    std::optional<platform::NetworkInterface> outside;
    // Looks for the first interface that is up, is not loopback and has an IPv4 address; one
    // without such an address is passed over.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (i.flags().testFlag(QNetworkInterface::IsLoopBack) || !i.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        platform::NetworkInterface candidate{i.name(), i.index(), platform::InterfaceType::wiredEthernet, {}};
        for (const QNetworkAddressEntry& entry : i.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                candidate.addresses.append(entry.ip());
        if (!candidate.addresses.isEmpty()) {
            outside = candidate;
            break;
        }
    }
    if (!outside)
        GTEST_SKIP() << "this machine has no interface besides loopback";

    ProbeEchoPeer peer(Mode::echo);
    // Replies may never come here, so the short schedule keeps the wait to a fraction of a second.
    const ProbeResults results = probe({target("p", peer)}, networkOn(*outside), ProbeSchedule{10ms, 200ms});
    // Only the presence of the entry is required, since whether replies arrive depends on how the
    // probe was bound.
    ASSERT_TRUE(results.contains("p"));
    // Tied to the device nothing arrives; held by the source address it comes from that address.
    for (const QHostAddress& sender : peer.senders())
        EXPECT_NE(sender, QHostAddress(QHostAddress::LocalHost)) << "a request took the default route";
}

TEST(ProbeSession, PortZeroFallsBackToTheServicePort) {
    // Zero is replaced by 51900, and other ports pass through unchanged, including the lowest and
    // highest, 1 and 65535.
    const std::pair<quint16, quint16> ports[] = {{0, 51900}, {1, 1}, {51820, 51820}, {65535, 65535}};
    for (const auto& [given, used] : ports)
        EXPECT_EQ(ProbeSession::endpointPort(given), used) << given;
}

TEST(ProbeSession, TheDefaultScheduleIsThreeRequestsWithinOneSecond) {
    const ProbeSchedule schedule;
    EXPECT_EQ(ProbeSchedule::attempts, 3);
    EXPECT_EQ(schedule.spacing, 100ms);
    EXPECT_EQ(schedule.replyWait, 800ms);
    // Three requests have two gaps between them: 2 × 100 ms plus the 800 ms wait after the last
    // makes 1000 ms.
    EXPECT_EQ(schedule.deadline(), 1000ms);
}
