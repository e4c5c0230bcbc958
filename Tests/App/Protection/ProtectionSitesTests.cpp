/*
 * Exercises the list of recently blocked sites, and the checks and reports of single sites,
 * against two local HTTP servers. The list comes from the block-page server and depends on the
 * stored preference and on the connected flag in the context; a load opts in first and then reads.
 * Checks and reports go to the main service after the site name has been normalised. Failures come
 * back as sentences for the user: the list keeps its in recentBlocksError, while check and report
 * return theirs to the caller.
 */
#include "ProtectionFixture.h"

#include "LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace corvane::protectiontest {
namespace {

using CheckResult = ProtectionModel::CheckResult;

const QString kCheck = QStringLiteral("/v1/threat-check");
const QString kReports = QStringLiteral("/v1/threat-reports");
const QString kConnectFirst = QStringLiteral("Connect to see sites blocked on this device.");
const QString kUnreachable =
    QStringLiteral("Couldn't reach your server's list of blocked sites. Try again in a moment.");

// The entries are served oldest first, the reverse of kBlocks, so a model that kept the server's
// order would fail the comparison.
ScriptedResponse blocksResponse() {
    const QJsonArray entries{
        QJsonObject{{"domain", "old.example"}, {"zone", "nrd"}, {"blockedAt", "2026-03-05T14:00:00Z"}},
        QJsonObject{{"domain", "new.example"}, {"zone", "threat"}, {"blockedAt", "2026-03-05T14:30:00Z"}},
    };
    return ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", entries}}));
}

// The same two entries as the model should hold them: 14:30 before 14:00, with the zone names
// turned into enum values.
const QList<RecentBlock> kBlocks{
    {QStringLiteral("new.example"), BlockZone::threat, QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::UTC)},
    {QStringLiteral("old.example"), BlockZone::nrd, QDateTime(QDate(2026, 3, 5), QTime(14, 0), Qt::UTC)},
};

class ProtectionRecentBlocks : public ProtectionFixture {
protected:
    ProtectionRecentBlocks() {
        connectDevice();
        // Default answers for opting in, opting out and reading the list. A test replaces one by
        // calling on again for the same method and path.
        blockPage.on("POST", BlockPage::optInPath, ScriptedResponse{204, {}, {}});
        blockPage.on("DELETE", BlockPage::optInPath, ScriptedResponse{204, {}, {}});
        blockPage.on("GET", BlockPage::recentBlocksPath, blocksResponse());
    }
    // Shown and loaded once.
    void loadList() {
        // Writes the preference directly instead of through the model, so no tunnel message and no
        // opt-in for switching on gets into the records. What the server sees comes from the load
        // alone.
        preferences->setShowRecentBlocks(true);
        test::await(model->loadRecentBlocks());
        // A failed ASSERT leaves this helper but not the calling test, which then carries on with
        // a wrong list.
        ASSERT_EQ(model->recentBlocks(), kBlocks);
    }
    // Gives method and path in the order of arrival, which is how a test can tell that the opt-in
    // came before the read.
    QStringList blockPageCalls() const {
        QStringList calls;
        for (const test::RecordedRequest& request : blockPage.requests())
            calls.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
        return calls;
    }
};

// The opt-in is sent with the load itself, even though nothing switched the list on through the
// model.
TEST_F(ProtectionRecentBlocks, ALoadOptsInAgainAndReadsTheListNewestFirst) {
    loadList();
    EXPECT_EQ(model->recentBlocksError(), std::nullopt);
    EXPECT_FALSE(model->loadingRecentBlocks());
    EXPECT_EQ(blockPageCalls(),
              (QStringList{"POST " + BlockPage::optInPath, "GET " + BlockPage::recentBlocksPath}));
}

TEST_F(ProtectionRecentBlocks, ASwitchedOffListIsEmptiedWithoutAskingEvenWhenConnected) {
    loadList();
    // The count is taken after the first load, so an equal count later proves that the second one
    // sent neither an opt-in nor a read.
    const qsizetype before = blockPage.requests().size();
    preferences->setShowRecentBlocks(false);
    test::await(model->loadRecentBlocks());
    EXPECT_TRUE(model->recentBlocks().isEmpty());
    EXPECT_EQ(blockPage.requests().size(), before);
}

TEST_F(ProtectionRecentBlocks, DisconnectedTheListStaysAndTheErrorAsksToConnect) {
    loadList();
    context.connected = false;
    test::await(model->loadRecentBlocks());
    EXPECT_EQ(model->recentBlocksError(), kConnectFirst);
    EXPECT_EQ(model->recentBlocks(), kBlocks);
    // The two requests are the opt-in and the read of loadList; the disconnected load adds none.
    EXPECT_EQ(blockPage.requests().size(), 2);
}

TEST_F(ProtectionRecentBlocks, AFailedReadIsLoggedAndKeepsTheListWhileA404IsAnEmptyList) {
    loadList();
    blockPage.on("POST", BlockPage::optInPath, ScriptedResponse{503, {}, {}}); // ignored
    // A 204 is a success in HTTP but brings no list, so it counts as a failed read just like the
    // 500. The list loaded before must survive both.
    for (int status : {500, 204}) {
        SCOPED_TRACE(status);
        blockPage.on("GET", BlockPage::recentBlocksPath, ScriptedResponse{status, {}, {}});
        // A fresh capture for each status keeps the count at one line per failed load.
        test::LogCapture log;
        test::await(model->loadRecentBlocks());
        EXPECT_EQ(model->recentBlocksError(), kUnreachable);
        EXPECT_EQ(model->recentBlocks(), kBlocks);
        EXPECT_FALSE(model->loadingRecentBlocks());
        const QStringList lines = log.linesOf("com.hollin.corvanevpn.test.protection");
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].startsWith("recent blocks: ")) << lines[0].toStdString();
    }
    // A 200 whose body is not JSON is also a failed read, so the status alone does not decide.
    blockPage.on("GET", BlockPage::recentBlocksPath, ScriptedResponse{200, {}, "<html>"});
    test::await(model->loadRecentBlocks());
    EXPECT_EQ(model->recentBlocksError(), kUnreachable);

    // A 404 is taken as an answer, not a failure: it empties the list and also clears the error
    // left by the load before.
    blockPage.on("GET", BlockPage::recentBlocksPath, ScriptedResponse{404, {}, {}});
    test::await(model->loadRecentBlocks());
    EXPECT_TRUE(model->recentBlocks().isEmpty());
    EXPECT_EQ(model->recentBlocksError(), std::nullopt);
}

TEST_F(ProtectionRecentBlocks, AnUnreachableServiceIsAnErrorToo) {
    preferences->setShowRecentBlocks(true);
    // The port belonged to a server that is destroyed at the end of the inner block, so a
    // connection to it finds no listener. This tests a failed connection, where the other cases
    // get an HTTP answer.
    quint16 closedPort = 0;
    {
        LocalHTTPServer gone;
        closedPort = gone.port();
    }
    model->setMakeBlockPage(
        [closedPort] { return BlockPage(std::nullopt, 5, QStringLiteral("127.0.0.1"), closedPort); });
    test::await(model->loadRecentBlocks());
    EXPECT_EQ(model->recentBlocksError(), kUnreachable);
    // The loading flag must drop on this path too, or the page would show a load that never ends.
    EXPECT_FALSE(model->loadingRecentBlocks());
}

TEST_F(ProtectionRecentBlocks, SwitchingOnStoresTellsTheTunnelAndOptsInWithoutLoading) {
    // This goes through the model, unlike loadList, and so also pushes the tunnel options, sends
    // the tunnel message and opts in. The list stays empty because reading it is left to a
    // separate load.
    test::await(model->setShowRecentBlocks(true));
    EXPECT_TRUE(preferences->showRecentBlocks());
    EXPECT_EQ(tunnelOptionsPushes, 1);
    EXPECT_EQ(tunnel.calls, QStringList{"showRecentBlocks true"});
    EXPECT_EQ(blockPageCalls(), QStringList{"POST " + BlockPage::optInPath});
    EXPECT_TRUE(model->recentBlocks().isEmpty());

    context.connected = false;
    test::await(model->setShowRecentBlocks(true));
    // Still the one opt-in from before: without a connection, switching on sends nothing to the
    // block page.
    EXPECT_EQ(blockPage.requests().size(), 1);
}

TEST_F(ProtectionRecentBlocks, SwitchingOffConnectedEmptiesAndClearsEvenWhenTheOptOutFails) {
    loadList();
    context.connected = false;
    test::await(model->loadRecentBlocks()); // leaves the connect error
    context.connected = true;
    // The opt-out is refused, yet the preference, the list and the error must end up as if it had
    // worked.
    blockPage.on("DELETE", BlockPage::optInPath, ScriptedResponse{503, {}, {}});
    test::await(model->setShowRecentBlocks(false));
    EXPECT_FALSE(preferences->showRecentBlocks());
    // One call is recorded, as loadList set the preference without telling the tunnel.
    EXPECT_EQ(tunnel.calls, QStringList{"showRecentBlocks false"});
    EXPECT_EQ(blockPage.requests("DELETE", BlockPage::optInPath).size(), 1);
    EXPECT_TRUE(model->recentBlocks().isEmpty());
    EXPECT_EQ(model->recentBlocksError(), std::nullopt);
}

// Differs from the connected case in two ways: no opt-out is sent, and the connect error stays.
// The list is emptied in both.
TEST_F(ProtectionRecentBlocks, SwitchingOffDisconnectedEmptiesTheListAndKeepsTheError) {
    loadList();
    context.connected = false;
    test::await(model->loadRecentBlocks());
    const qsizetype before = blockPage.requests().size();
    test::await(model->setShowRecentBlocks(false));
    EXPECT_TRUE(model->recentBlocks().isEmpty());
    EXPECT_EQ(model->recentBlocksError(), kConnectFirst);
    EXPECT_EQ(blockPage.requests().size(), before);
}

// A refresh while disconnected stays silent, whereas loadRecentBlocks would leave the connect
// error. The first call runs before the preference is set, the second without a connection, and
// neither may reach the server.
TEST_F(ProtectionRecentBlocks, TheRefreshAsksOnlyWhenShownAndConnected) {
    test::await(model->refreshRecentBlocksIfShown());
    preferences->setShowRecentBlocks(true);
    context.connected = false;
    test::await(model->refreshRecentBlocksIfShown());
    EXPECT_TRUE(blockPage.requests().isEmpty());
    EXPECT_EQ(model->recentBlocksError(), std::nullopt);

    context.connected = true;
    test::await(model->refreshRecentBlocksIfShown());
    EXPECT_EQ(model->recentBlocks(), kBlocks);
}

class ProtectionSiteChecks : public ProtectionFixture {};

// The typed text is trimmed, reduced to its host and lowercased before it is sent. The result
// carries the name as the service spelled it, here Shop.Example.com, not the one that was sent.
TEST_F(ProtectionSiteChecks, ACheckSendsTheNormalisedNameAndReadsTheAnswer) {
    service.on("GET", kCheck,
               dataResponse(200, QJsonObject{{"domain", "Shop.Example.com"}, {"blocked", false}}));
    EXPECT_EQ(test::await(model->check(QStringLiteral("  https://SHOP.example.com/cart "))),
              CheckResult::notBlocked(QStringLiteral("Shop.Example.com")));
    const auto sent = service.requests("GET", kCheck);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].query.queryItemValue("domain"), "shop.example.com");

    service.on(
        "GET", kCheck,
        dataResponse(200, QJsonObject{{"domain", "bad.example"}, {"blocked", true}, {"zone", "threat"}}));
    EXPECT_EQ(test::await(model->check(QStringLiteral("bad.example"))),
              CheckResult::blocked(ThreatCheck{QStringLiteral("bad.example"), true, BlockZone::threat}));
}

TEST_F(ProtectionSiteChecks, ANameWithoutADotIsRefusedBeforeAnythingIsSent) {
    EXPECT_EQ(test::await(model->check(QStringLiteral("localhost"))),
              CheckResult::failed(ProtectionModel::siteNamePrompt));
    // report returns the sentence to show, or nullopt once the report is accepted. An empty name
    // gets the same prompt as one without a dot.
    EXPECT_EQ(test::await(
                  model->report(QStringLiteral(""), ThreatReportKind::phishing, std::nullopt, std::nullopt)),
              ProtectionModel::siteNamePrompt);
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(ProtectionModel::siteNamePrompt, "Enter a site, like example.com.");
}

TEST_F(ProtectionSiteChecks, FailuresBecomeTheirSentences) {
    struct Case {
        ScriptedResponse response;
        QString checkText;
        QString reportText;
    };
    const QString checkRate = QStringLiteral("That's a lot of checks. Try again in an hour.");
    const QString reportRate = QStringLiteral("You've sent a lot of reports today. Try again tomorrow.");
    const QString checkOther = QStringLiteral("Couldn't check that site. Try again.");
    const QString reportOther = QStringLiteral("Couldn't send the report. Try again.");
    // Either sign is enough for the rate sentence: status 429 with a different code, or the code
    // rate_limited with status 400. Other failures, including a 200 that is not JSON, get the
    // general sentence.
    const Case cases[] = {
        {ScriptedResponse::problem(429, "rate_limited"), checkRate, reportRate},
        {ScriptedResponse::problem(429, "too_many"), checkRate, reportRate},
        {ScriptedResponse::problem(400, "rate_limited"), checkRate, reportRate},
        {ScriptedResponse::problem(400, "invalid_domain"), checkOther, reportOther},
        {ScriptedResponse::problem(500, "server_error"), checkOther, reportOther},
        {ScriptedResponse{200, {}, "not json"}, checkOther, reportOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkText.toStdString() + " " + std::to_string(c.response.status));
        service.on("GET", kCheck, c.response);
        service.on("POST", kReports, c.response);
        test::LogCapture log;
        EXPECT_EQ(test::await(model->check(QStringLiteral("a.example"))), CheckResult::failed(c.checkText));
        EXPECT_EQ(test::await(model->report(QStringLiteral("a.example"), ThreatReportKind::phishing,
                                            std::nullopt, std::nullopt)),
                  c.reportText);
        // These failures write nothing to the protection log, unlike a failed read of the blocked
        // sites.
        EXPECT_TRUE(log.linesOf("com.hollin.corvanevpn.test.protection").isEmpty());
    }
}

TEST_F(ProtectionSiteChecks, AReportCarriesKindZoneAndTheTrimmedNote) {
    service.on("POST", kReports, dataResponse(202, QJsonObject{{"id", "r-1"}}));
    EXPECT_EQ(test::await(model->report(QStringLiteral("Wrong.Example."), ThreatReportKind::falsePositive,
                                        BlockZone::nrd, QStringLiteral("  my bank \n"))),
              std::nullopt);
    const auto sent = service.requests("POST", kReports);
    ASSERT_EQ(sent.size(), 1);
    // The whole object is compared, so an extra or missing field fails as well. The name has lost
    // its capitals and final dot, and the note its outer spaces and line break.
    EXPECT_EQ(
        sent[0].json().object(),
        (QJsonObject{
            {"domain", "wrong.example"}, {"kind", "false_positive"}, {"zone", "nrd"}, {"note", "my bank"}}));
    EXPECT_EQ(model->message(), std::nullopt);
}

} // namespace
} // namespace corvane::protectiontest
