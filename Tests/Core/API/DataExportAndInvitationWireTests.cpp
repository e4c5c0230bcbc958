/*
 * Checks the data export and invitation calls against scripted answers, with the weight on how
 * strictly each operation reads its "data" member. The same null is a valid "none" for reading an
 * export and a decoding failure for requesting one. Sequences feed successive answers to repeated
 * calls, so the order of the awaits must match the order of the script. Outputs are checked by
 * case and content, failures by the type of the underlying error, and requests through
 * w.lastRequest().
 */
#include "OperationWire.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test::wire;
using corvane::test::await;
using corvane::test::ScriptedResponse;
namespace Schemas = corvane::Components::Schemas;

namespace {

// The bare record without its envelope; data() adds that where an answer needs it.
const QByteArray kExport = R"({"id":"exp_1","requestedAt":"2026-03-05T14:00:00Z","status":"preparing"})";

} // namespace

TEST(DataExportOperationWire, GetDataExportTakesAMissingOrNullExportAsNone) {
    Wire w;
    // Four answers for the four calls below: no member, a null member, a real export, and a string
    // where an object belongs.
    w.sequence("GET", "/me/export",
               {ScriptedResponse{200, {{"Content-Type", "application/json"}}, "{}", {}},
                ScriptedResponse{200, {{"Content-Type", "application/json"}}, R"({"data":null})", {}},
                ScriptedResponse{200, {{"Content-Type", "application/json"}}, data(kExport), {}},
                ScriptedResponse{200, {{"Content-Type", "application/json"}}, R"({"data":"exp_1"})", {}}});

    EXPECT_EQ(await(w.client.getDataExport({})).ok().body.json.data, std::nullopt);
    EXPECT_EQ(await(w.client.getDataExport({})).ok().body.json.data, std::nullopt);
    const auto present = await(w.client.getDataExport({}));
    // Asserted first because the next line dereferences the optional.
    ASSERT_TRUE(present.ok().body.json.data.has_value());
    EXPECT_EQ(present.ok().body.json.data->status, Schemas::DataExport::StatusPayload::preparing);
    // Only a missing or null member counts as none. A value of the wrong type must fail instead of
    // being passed off as an absent export.
    EXPECT_NE(clientErrorOf(w.client.getDataExport({})).underlyingErrorAs<coding::DecodingError>(), nullptr);
}

TEST(DataExportOperationWire, RequestDataExportIsABodilessPostAnsweredWithAccepted) {
    Wire w;
    // The first answer is the good case, the second has the documented status with a null export,
    // and the third has a good export under the wrong status.
    w.sequence("POST", "/me/export",
               {ScriptedResponse{202, {{"Content-Type", "application/json"}}, data(kExport), {}},
                ScriptedResponse{202, {{"Content-Type", "application/json"}}, R"({"data":null})", {}},
                ScriptedResponse{200, {{"Content-Type", "application/json"}}, data(kExport), {}}});

    EXPECT_EQ(await(w.client.requestDataExport({})).accepted().body.json.data.id, QStringLiteral("exp_1"));
    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_TRUE(sent.body.isEmpty());
    EXPECT_TRUE(sent.header("Content-Type").isEmpty());
    EXPECT_TRUE(sent.header("Content-Length").isEmpty());

    // Here "data" is required: a null export fails.
    EXPECT_NE(clientErrorOf(w.client.requestDataExport({})).underlyingErrorAs<coding::DecodingError>(),
              nullptr);
    // The body would decode, but 200 is not the documented 202, so the output is undocumented.
    EXPECT_TRUE(await(w.client.requestDataExport({})).isUndocumented());
}

TEST(DataExportOperationWire, DownloadDataExportCarriesTheDataOverUnchanged) {
    Wire w;
    // Mixes an empty array, an empty object, nesting and a line break, so that a reader which
    // dropped empty values or flattened the content would be noticed.
    const QByteArray content =
        R"({"devices":[{"id":"dev_1","tags":[]}],"profile":{"name":"Ada","nested":{"n":1}},
        "empty":{}})";
    // One path per outcome, so these answers do not depend on the order of the calls. The id is
    // scripted with its plain space, although it is sent as %20.
    w.answer("GET", "/me/export/exp 1/download", 200, data(content));
    w.answer("GET", "/me/export/array/download", 200, R"({"data":[1,2]})");
    w.answer("GET", "/me/export/file/download", 200, "PK\x03\x04", "application/zip");
    w.answer("GET", "/me/export/forbidden/download", 403, kProblem, "application/problem+json");

    const auto output = await(w.client.downloadDataExport({{QStringLiteral("exp 1")}, {}}));
    // Both sides are parsed objects, so key order and white space do not count; the members and
    // their values do.
    EXPECT_EQ(output.ok().body.json.data.additionalProperties, QJsonDocument::fromJson(content).object());
    EXPECT_EQ(w.lastRequest().target, "/v1/me/export/exp%201/download");

    // An array is valid JSON but not the object that "data" must be, hence a decoding error.
    EXPECT_NE(clientErrorOf(w.client.downloadDataExport({{"array"}, {}}))
                  .underlyingErrorAs<coding::DecodingError>(),
              nullptr);
    // Here the content type is the reported cause, not a failed attempt to parse the bytes as
    // JSON.
    EXPECT_NE(clientErrorOf(w.client.downloadDataExport({{"file"}, {}}))
                  .underlyingErrorAs<http::UnexpectedContentTypeError>(),
              nullptr);
    // A well-formed problem body does not make 403 a documented status of this operation.
    EXPECT_TRUE(await(w.client.downloadDataExport({{"forbidden"}, {}})).isUndocumented());
}

TEST(InvitationOperationWire, ListInvitationsReadsThePendingOnes) {
    Wire w;
    // The first call gets an empty list, which is a success and not a missing value; the second
    // gets one invitation with a nested notice.
    w.sequence("GET", "/me/invitations",
               {ScriptedResponse{200, {{"Content-Type", "application/json"}}, R"({"data":[]})", {}},
                ScriptedResponse{200,
                                 {{"Content-Type", "application/json"}},
                                 R"({"data":[{"deviceLimit":3,"id":"inv_1","invitedAt":"2026-03-01T10:00:00Z",
                                     "role":"member","teamId":"team_1","teamName":"Ops",
                                     "visibilityNotice":{"text":"Admins see your devices.",
                                     "version":"2026-01"}}]})",
                                 {}}});

    EXPECT_TRUE(await(w.client.listInvitations({})).ok().body.json.data.isEmpty());
    const auto output = await(w.client.listInvitations({}));
    // Stops the test before first() is called on a list that might be empty.
    ASSERT_EQ(output.ok().body.json.data.size(), 1);
    EXPECT_EQ(output.ok().body.json.data.first().visibilityNotice.version, QStringLiteral("2026-01"));
}

TEST(InvitationOperationWire, AcceptInvitationSendsTheNoticeVersion) {
    Wire w;
    w.answer("POST", "/me/invitations/inv 1/accept", 200, data(kUser));
    Operations::AcceptInvitation::Input input;
    input.path.invitationId = QStringLiteral("inv 1");
    input.body.json.noticeVersion = QStringLiteral("2026-01");

    EXPECT_EQ(await(w.client.acceptInvitation(input)).ok().body.json.data.id, QStringLiteral("usr_1"));

    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.target, "/v1/me/invitations/inv%201/accept");
    // The id belongs to the path alone, and comparing the whole object shows that it is not
    // repeated in the body.
    EXPECT_EQ(sent.json().object(), (QJsonObject{{"noticeVersion", "2026-01"}}));
}

TEST(InvitationOperationWire, DeclineInvitationTakesTheNoContentAnswerAsItIs) {
    Wire w;
    // The label text/html does not fit what the client accepts, but a 204 has nothing to read, so
    // the label must not cause a failure.
    w.answer("POST", "/me/invitations/inv_1/decline", 204, {}, "text/html");
    w.answer("POST", "/me/invitations/inv_2/decline", 200, "{}");

    EXPECT_NO_THROW(await(w.client.declineInvitation({{"inv_1"}, {}})).noContent());
    // Taken before the second decline, which would replace it as the last request.
    const auto sent = w.lastRequest();
    EXPECT_EQ(sent.header("Accept"), "application/problem+json");
    EXPECT_TRUE(sent.body.isEmpty());
    EXPECT_TRUE(await(w.client.declineInvitation({{"inv_2"}, {}})).isUndocumented());
}
