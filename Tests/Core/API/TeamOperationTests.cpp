// Teams, their seat billing and their members on the wire.

#include "OperationWire.h"

using namespace opwire;

TEST(TeamMemberOperations, TwoPathParametersFillTheirOwnSegmentsInOrder) {
    WireClient w;
    w.server.on("POST", QStringLiteral("/v1/teams/t 1/members/m%2F2/resend"),
                problemAnswer(429, "rate_limited"));
    w.server.on("DELETE", QStringLiteral("/v1/teams/t 1/members/m%2F2"), ScriptedResponse{204, {}, "{}", {}});

    const auto resent = await(w.client.resendInvite({{QStringLiteral("t 1"), QStringLiteral("m/2")}, {}}));
    const auto removed = await(w.client.removeMember({{QStringLiteral("t 1"), QStringLiteral("m/2")}, {}}));

    const QList<RecordedRequest> sent = w.server.requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].target, "/v1/teams/t%201/members/m%2F2/resend");
    EXPECT_EQ(sent[1].target, "/v1/teams/t%201/members/m%2F2");
    EXPECT_EQ(resent.tooManyRequests().body.applicationProblemJson._type,
              Schemas::Problem::TypePayload::rateLimited);
    EXPECT_NO_THROW(removed.noContent());
    EXPECT_TRUE(sent[0].body.isEmpty());
}
