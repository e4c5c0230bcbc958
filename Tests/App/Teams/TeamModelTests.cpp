/*
 * Checks the team model against a scripted server: what a load stores, which signals it raises,
 * what request each change sends and when the account is refreshed. A test sets the answer for a
 * method and path, runs the model's coroutine to its end with await(), then looks at the model,
 * the recorded requests and the host's refresh count. An answer serves repeated requests until it
 * is replaced, so tests swap it midway to turn a success into a failure.
 */
#include "../Billing/BillingService.h"

#include "Problems/APIProblem.h"
#include "Teams/TeamModel.h"

#include <functional>
#include <memory>

using namespace corvane;
using namespace corvane::billingtest;
using corvane::test::await;
using corvane::test::errorOf;

namespace {

const QString kTeam = QStringLiteral("/v1/teams/t-1");
const QString kMembers = QStringLiteral("/v1/teams/t-1/members");

// The team as it is known before a load. Its id has to match the one in the paths above, or the
// model's requests would miss the scripted answers.
Team crew() {
    Team team;
    team.id = QStringLiteral("t-1");
    team.name = QStringLiteral("Crew");
    team.role = Team::Role::owner;
    return team;
}

// Replaces only the name in the shared sample body, so two such answers differ in nothing else.
QJsonObject namedTeam(const QString& name) {
    QJsonObject body = facadetest::teamBody(QStringLiteral("t-1"));
    body.insert(QStringLiteral("name"), name);
    return body;
}

ScriptedResponse memberList(const QStringList& ids) {
    QJsonArray items;
    for (const QString& id : ids)
        items.append(facadetest::memberBody(id, QStringLiteral("active")));
    return dataResponse(200, items);
}

// The request does reach the server and is answered with status 500, so it is a refused call and
// not a lost connection that the tests see.
ScriptedResponse offline() {
    return ScriptedResponse::problem(500, "internal");
}

class TeamModelTest : public BillingService {
protected:
    // Starts without details or members; the tests of the changes rely on that to notice a stored
    // answer.
    TeamModel team{host, crew()};
};

} // namespace

TEST_F(TeamModelTest, ALoadStoresBothOrNeitherAndKeepsItsFailure) {
    struct Case {
        const char* name;
        bool detailsFail;
        bool membersFail;
    };
    for (const Case& c : {Case{"details fail", true, false}, Case{"members fail", false, true},
                          Case{"both fail", true, true}}) {
        SCOPED_TRACE(c.name);
        // Each round begins with a good load. It puts Crew and m-1 in place as the data that must
        // survive, and clears the error left by the round before.
        a.server.on("GET", kTeam, dataResponse(200, namedTeam(QStringLiteral("Crew"))));
        a.server.on("GET", kMembers, memberList({QStringLiteral("m-1")}));
        await(team.load());
        ASSERT_TRUE(team.details());
        EXPECT_FALSE(team.loadError());

        // The half that succeeds brings different data, "New" or m-2. Stored on its own, it would
        // show up in the checks for Crew and m-1 below.
        a.server.on("GET", kTeam,
                    c.detailsFail ? offline() : dataResponse(200, namedTeam(QStringLiteral("New"))));
        a.server.on("GET", kMembers, c.membersFail ? offline() : memberList({QStringLiteral("m-2")}));
        await(team.load());
        EXPECT_EQ(team.loadError(), TeamModel::loadFailedText);
        EXPECT_EQ(team.details()->team.name, QStringLiteral("Crew")) << "half a load was stored";
        ASSERT_EQ(team.members().size(), 1);
        EXPECT_EQ(team.members()[0].member.id, QStringLiteral("m-1"));
    }

    a.server.on("GET", kTeam, dataResponse(200, namedTeam(QStringLiteral("New"))));
    a.server.on("GET", kMembers, memberList({QStringLiteral("m-2")}));
    await(team.load());
    EXPECT_FALSE(team.loadError()) << "a good load after a failure still shows it";
    EXPECT_EQ(team.details()->team.name, QStringLiteral("New"));
}

TEST_F(TeamModelTest, AReloadOfTheSameTeamNotifiesNothing) {
    a.server.on("GET", kTeam, dataResponse(200, namedTeam(QStringLiteral("Crew"))));
    a.server.on("GET", kMembers, memberList({QStringLiteral("m-1")}));
    await(team.load());
    // The spies start after the first load, so the signals for storing the first data are not
    // counted.
    QSignalSpy details(&team, &TeamModel::detailsChanged);
    QSignalSpy members(&team, &TeamModel::membersChanged);
    QSignalSpy error(&team, &TeamModel::loadErrorChanged);

    await(team.load());
    EXPECT_EQ(details.size() + members.size() + error.size(), 0);

    // Two failures in a row leave the same error text, so only the first one is a change and
    // raises the signal.
    a.server.on("GET", kMembers, offline());
    await(team.load());
    await(team.load());
    EXPECT_EQ(error.size(), 1);
}

TEST_F(TeamModelTest, AFailedMemberLoadLeavesNoMembers) {
    a.server.on("GET", kMembers, memberList({QStringLiteral("m-1"), QStringLiteral("m-2")}));
    await(team.loadMembers());
    EXPECT_EQ(team.members().size(), 2);
    EXPECT_FALSE(team.loadError());

    // Here the old members go, whereas a failed load() keeps them. The two calls must not be
    // exchanged for each other.
    a.server.on("GET", kMembers, offline());
    await(team.loadMembers());
    EXPECT_TRUE(team.members().isEmpty());
    EXPECT_TRUE(team.loadError());
    EXPECT_TRUE(a.server.requests("GET", kTeam).isEmpty()) << "the member load asked for the details";
}

TEST_F(TeamModelTest, EachChangeSendsItsOneCallAndRethrowsARefusal) {
    struct Change {
        const char* name;
        QByteArray method;
        QString path;
        ScriptedResponse answer;
        QJsonObject body;
        // Takes the model as const: a change only sends its request and leaves it to a later load
        // to bring the new data in.
        std::function<QCoro::Task<>(const TeamModel&)> run;
    };
    const ScriptedResponse none{204, {}, {}, {}};
    const ScriptedResponse member =
        dataResponse(200, facadetest::memberBody(QStringLiteral("m-1"), "active"));
    // The spaces in " Ops " must reach the server, so the model does not trim the name. The invite
    // lists b before a and expects the same order in the body, so the addresses are not sorted
    // either.
    const Change changes[] = {
        {"rename",
         "PATCH",
         kTeam,
         dataResponse(200, namedTeam(QStringLiteral(" Ops "))),
         {{"name", " Ops "}},
         [](const TeamModel& t) { return t.rename(QStringLiteral(" Ops ")); }},
        {"default limit",
         "PATCH",
         kTeam,
         dataResponse(200, namedTeam(QStringLiteral("Crew"))),
         {{"defaultDeviceLimit", 5}},
         [](const TeamModel& t) { return t.setDefaultDeviceLimit(5); }},
        {"role",
         "PATCH",
         kMembers + QStringLiteral("/m-1"),
         member,
         {{"role", "admin"}},
         [](const TeamModel& t) { return t.setRole(QStringLiteral("m-1"), Team::Role::admin); }},
        {"member limit",
         "PATCH",
         kMembers + QStringLiteral("/m-1"),
         member,
         {{"deviceLimit", 8}},
         [](const TeamModel& t) { return t.setDeviceLimit(QStringLiteral("m-1"), 8); }},
        {"remove",
         "DELETE",
         kMembers + QStringLiteral("/m-1"),
         none,
         {},
         [](const TeamModel& t) { return t.remove(QStringLiteral("m-1")); }},
        {"resend",
         "POST",
         kMembers + QStringLiteral("/m-1/resend"),
         none,
         {},
         [](const TeamModel& t) { return t.resendInvite(QStringLiteral("m-1")); }},
        {"invite",
         "POST",
         kMembers,
         dataResponse(201, QJsonArray{}),
         {{"emails", QJsonArray{"b@x.org", "a@x.org"}}, {"role", "admin"}, {"deviceLimit", 2}},
         [](const TeamModel& t) {
             return t.invite({QStringLiteral("b@x.org"), QStringLiteral("a@x.org")}, Team::Role::admin, 2);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Rows share a method and path, as role and member limit do, and the refused run below
        // adds a request too. The check is therefore for one more than before and not for a total
        // of one.
        const qsizetype before = a.server.requests(change.method, change.path).size();
        a.server.on(change.method, change.path, change.answer);
        await(change.run(team));
        const auto sent = a.server.requests(change.method, change.path);
        ASSERT_EQ(sent.size(), before + 1);
        // An empty expected body means that the body is not compared, as for remove and resend; it
        // does not claim that the request had none.
        if (!change.body.isEmpty()) {
            EXPECT_EQ(sent.last().json().object(), change.body);
        }

        // The same call runs again and is now refused. The error has to leave the coroutine with
        // the server's own text in it.
        a.server.on(change.method, change.path, ScriptedResponse::problem(409, "conflict", "Not now."));
        EXPECT_EQ(errorOf<APIProblem>(change.run(team)).detail, QStringLiteral("Not now."));
        // Nothing is loaded in this test, so details could only be there if a change had kept its
        // answer, such as the team body that rename gets back.
        EXPECT_FALSE(team.details()) << "a change stored an answer";
        EXPECT_EQ(host.refreshes, 0);
    }
}

TEST_F(TeamModelTest, EndingTheTeamRefreshesTheAccountOnlyWhenTheServiceAgreed) {
    struct Ending {
        const char* name;
        QByteArray method;
        QString path;
        std::function<QCoro::Task<>(const TeamModel&)> run;
    };
    const Ending endings[] = {
        {"leave", "POST", kTeam + QStringLiteral("/leave"), [](const TeamModel& t) { return t.leave(); }},
        {"delete", "DELETE", kTeam, [](const TeamModel& t) { return t.deleteTeam(); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        host.refreshes = 0;
        // The refusal comes first and leaves the count at 0, so the single refresh at the end
        // belongs to the accepted call.
        a.server.on(ending.method, ending.path, ScriptedResponse::problem(403, "step_up_required"));
        EXPECT_EQ(errorOf<APIProblem>(ending.run(team)).type, QStringLiteral("step_up_required"));
        EXPECT_EQ(host.refreshes, 0);

        // The sheet that owns the model can close while the call is out: the change still ends
        // with the refresh.
        auto owned = std::make_unique<TeamModel>(host, crew());
        a.server.on(ending.method, ending.path, ScriptedResponse{204, {}, {}, {}});
        // A QCoro task starts running when it is called, so the request is already out when the
        // model is destroyed on the next line. After its first suspension the coroutine must not
        // touch the model and has to keep for itself what it needs for the refresh.
        QCoro::Task<> running = ending.run(*owned);
        owned.reset();
        await(std::move(running));
        EXPECT_EQ(host.refreshes, 1);
    }
}
