// Profile fields, phone verification, second factors, sessions and the data export against a
// local server.

#include "FacadeAccount.h"

#include "API/Runtime/Output.h"
#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

using AccountMaintenanceCalls = SignedInAccount;

// The scripted server is set up and searched by these paths, so they must match what the facade
// really requests.
const QString kMe = QStringLiteral("/v1/me");
const QString kPhone = QStringLiteral("/v1/me/phone/verify");
const QString kSessions = QStringLiteral("/v1/me/sessions");
const QString kExport = QStringLiteral("/v1/me/export");

// Names the answer a call was waiting for, which the tests compare together with the status that
// came instead.
QString expectedCaseOf(const api::UnexpectedResponseError& error) {
    return error.expectedCase();
}

// A whole problem document, as the service writes it.
ScriptedResponse problemDocument(int status, const char* type, const char* title, const char* detail) {
    // The status goes into both the HTTP answer and the body, and the title and detail are spelled
    // out, so a test can compare the resulting problem as a whole.
    const QJsonObject body{{"detail", detail}, {"status", status}, {"title", title}, {"type", type}};
    return {status, {{"Content-Type", "application/problem+json"}}, QJsonDocument(body).toJson(), {}};
}

// Adds a confirmed number to the ordinary user body; the time given here is the one kLater stands
// for.
QJsonObject verifiedUserBody() {
    QJsonObject user = userJson();
    user.insert(QStringLiteral("phoneE164"), QStringLiteral("+2348012345678"));
    user.insert(QStringLiteral("phoneVerifiedAt"), QStringLiteral("2027-05-02T10:00:00Z"));
    return user;
}

QJsonObject phoneStartedBody(const char* channel) {
    return {{"channel", channel}, {"phoneE164", "+2348012345678"}, {"resendAfterSeconds", 30}};
}

// Answers the phone verification as the service does: a code request is accepted, a code
// confirms the number.
ScriptedResponse answerPhone(const test::RecordedRequest& request) {
    const QJsonObject body = request.json().object();
    // Both steps post to the same path, so only the presence of "code" in the body tells them
    // apart: with it the answer is 200 and a user, without it 202 and the requested channel.
    if (body.contains(QStringLiteral("code")))
        return dataResponse(200, verifiedUserBody());
    // The pointer refers to a temporary byte array that lives until the end of this statement,
    // which is long enough because the JSON object makes its own copy of the text.
    return dataResponse(202, phoneStartedBody(body["channel"].toString().toUtf8().constData()));
}

// Holds more members than the session list test expects back, among them the masked address and
// the location, so reading has to cope with members it does not use.
QJsonObject sessionBody(const char* id, const char* kind, bool current) {
    return {{"createdAt", "2027-05-01T09:30:00Z"},
            {"current", current},
            {"id", id},
            {"ipMasked", "198.51.x.x"},
            {"kind", kind},
            {"label", QStringLiteral("Session %1").arg(QLatin1String(id))},
            {"lastActiveAt", "2027-05-02T10:00:00Z"},
            {"location", "Lagos, NG"},
            {"trusted", false}};
}

QJsonObject exportBody(const char* status, bool ready) {
    QJsonObject body{{"id", "ex-1"}, {"requestedAt", "2027-05-01T09:30:00Z"}, {"status", status}};
    // The finishing time and the download address exist only for a finished export; an unfinished
    // one leaves them out instead of sending null.
    if (ready) {
        body.insert(QStringLiteral("readyAt"), QStringLiteral("2027-05-02T10:00:00Z"));
        body.insert(QStringLiteral("downloadUrl"), QStringLiteral("https://files.example/ex-1"));
    }
    return body;
}

// Seconds since 1970 for the two times used in the bodies above: 2027-05-01 09:30 UTC here and
// 2027-05-02 10:00 UTC below. A change to the text there needs a new number here.
const QDateTime kRequested = at(1'809'163'800);
const QDateTime kLater = at(1'809'252'000);

} // namespace

// An absent argument is left out of the body, while an empty string is sent as it is, so "leave
// the name alone" and "make the name empty" stay different requests. With nothing given, an empty
// object is still sent.
TEST_F(AccountMaintenanceCalls, AProfileUpdateSendsOnlyTheGivenFields) {
    a.server.on("PATCH", kMe, dataResponse(200, userJson()));
    const std::optional<QString> none;
    struct Case {
        std::optional<QString> name, country, email;
        QJsonObject body;
    };
    const Case cases[] = {
        {none, QStringLiteral("GH"), none, {{"country", "GH"}}},
        {QStringLiteral("Ada"), none, none, {{"name", "Ada"}}},
        {none, none, QStringLiteral("ada@example.org"), {{"email", "ada@example.org"}}},
        {QStringLiteral(""),
         QStringLiteral("ZA"),
         QStringLiteral("b@example.org"),
         {{"country", "ZA"}, {"email", "b@example.org"}, {"name", ""}}},
        {none, none, none, {}},
    };

    for (const Case& c : cases) {
        const User user = await(a.api->updateProfile(c.name, c.country, c.email));
        // The address comes from the scripted answer and not from the arguments, which use
        // example.org, so this shows that the returned user is read from the service.
        EXPECT_EQ(user.email, QStringLiteral("ada@example.com"));
        EXPECT_EQ(a.server.requests().last().json().object(), c.body);
    }
    // The key is a header and not part of the body, which is why the exact body comparison above
    // does not see it.
    EXPECT_FALSE(a.server.requests().last().header("Idempotency-Key").isEmpty());
}

TEST_F(AccountMaintenanceCalls, APhoneCodeIsRequestedByChannelAndConfirmedByCode) {
    // A function is registered instead of a fixed answer, because the reply depends on what each
    // request contains.
    a.server.on("POST", kPhone, answerPhone);

    await(a.api->sendPhoneCode(QStringLiteral("+2348012345678"), PhoneChannel::whatsapp));
    await(a.api->sendPhoneCode(QStringLiteral("+2348012345678"), PhoneChannel::sms));
    // The code travels as text; as a number it would lose its leading zeros and arrive as 4321.
    const User user = await(a.api->confirmPhone(QStringLiteral("+2348012345678"), QStringLiteral("004321")));

    EXPECT_EQ(user.phoneE164, QStringLiteral("+2348012345678"));
    EXPECT_EQ(user.phoneVerifiedAt, kLater);
    // The requests are listed in the order they were made, so the two code requests come first and
    // the confirmation last.
    const auto sent = a.server.requests("POST", kPhone);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].json().object(),
              QJsonObject({{"channel", "whatsapp"}, {"phoneE164", "+2348012345678"}}));
    EXPECT_EQ(sent[1].json().object(), QJsonObject({{"channel", "sms"}, {"phoneE164", "+2348012345678"}}));
    EXPECT_EQ(sent[2].json().object(), QJsonObject({{"code", "004321"}, {"phoneE164", "+2348012345678"}}));
}

TEST_F(AccountMaintenanceCalls, ThePhoneAnswerOfTheOtherStepIsRefused) {
    // The service answering each request as if it were the other one.
    a.server.sequence("POST", kPhone,
                      {dataResponse(200, verifiedUserBody()), dataResponse(202, phoneStartedBody("sms")),
                       ScriptedResponse::problem(429, "rate_limited")});

    // The scripted answers are used up one per request, so these three calls have to stay in the
    // order of the list above.
    const auto sendAnsweredOk = errorOf<api::UnexpectedResponseError>(
        a.api->sendPhoneCode(QStringLiteral("+2348012345678"), PhoneChannel::sms));
    const auto confirmAnsweredAccepted = errorOf<api::UnexpectedResponseError>(
        a.api->confirmPhone(QStringLiteral("+2348012345678"), QStringLiteral("1")));
    const APIProblem limited =
        errorOf<APIProblem>(a.api->sendPhoneCode(QStringLiteral("+2348012345678"), PhoneChannel::sms));

    // Both 200 and 202 mean success in HTTP, yet each step takes only its own: a code request
    // wants accepted and a confirmation wants ok. Otherwise a code request answered with a user
    // would pass as a code that was sent.
    EXPECT_EQ(expectedCaseOf(sendAnsweredOk), QStringLiteral("accepted"));
    EXPECT_EQ(sendAnsweredOk.statusCode(), 200);
    EXPECT_EQ(expectedCaseOf(confirmAnsweredAccepted), QStringLiteral("ok"));
    EXPECT_EQ(confirmAnsweredAccepted.statusCode(), 202);
    // An error status with a problem document surfaces as an APIProblem, not as an unexpected
    // response, so callers can react to the rate limit.
    EXPECT_EQ(limited.status, 429);
    EXPECT_TRUE(limited.isRateLimited());
}

TEST_F(AccountMaintenanceCalls, FactorsAreRemovedAndRecoveryCodesRenewedInTheServicesOrder) {
    a.server.on("DELETE", QStringLiteral("/v1/me/mfa/f-1"), ScriptedResponse{204, {}, {}, {}});
    a.server.on("DELETE", QStringLiteral("/v1/me/mfa/f-2"),
                problemDocument(403, "step_up_required", "Step-up required", "Confirm it's you."));
    // Deliberately not in alphabetical order, so a call that sorted the codes would fail the
    // comparison.
    const QStringList codes{QStringLiteral("zz00-0001"), QStringLiteral("a1b2-c3d4"),
                            QStringLiteral("k3x9-77qa")};
    // The second answer has the right shape but the status 200, so only the status can be the
    // reason for refusing it.
    a.server.sequence(
        "POST", QStringLiteral("/v1/me/mfa/recovery-codes"),
        {dataResponse(201, QJsonObject{{"codes", QJsonArray::fromStringList(codes)},
                                       {"generatedAt", "2027-05-01T09:30:00Z"}}),
         dataResponse(200, QJsonObject{{"codes", QJsonArray{}}, {"generatedAt", "2027-05-01T09:30:00Z"}})});

    await(a.api->removeMfaFactor(QStringLiteral("f-1")));
    const APIProblem stepUp = errorOf<APIProblem>(a.api->removeMfaFactor(QStringLiteral("f-2")));
    EXPECT_EQ(await(a.api->regenerateRecoveryCodes()), codes);
    EXPECT_EQ(expectedCaseOf(errorOf<api::UnexpectedResponseError>(a.api->regenerateRecoveryCodes())),
              QStringLiteral("created"));

    // Compares code, title, status and detail together, so the service's own wording has to reach
    // the caller unchanged.
    EXPECT_EQ(stepUp, APIProblem(QStringLiteral("step_up_required"), QStringLiteral("Step-up required"), 403,
                                 QStringLiteral("Confirm it's you.")));
    EXPECT_TRUE(stepUp.isStepUpRequired());
    // Neither removing a factor nor renewing the codes has anything to say beyond its path, so
    // both requests must go out without a body.
    EXPECT_TRUE(onlyRequest(a, "DELETE", QStringLiteral("/v1/me/mfa/f-1")).body.isEmpty());
    EXPECT_TRUE(a.server.requests("POST", QStringLiteral("/v1/me/mfa/recovery-codes"))[0].body.isEmpty());
}

TEST_F(AccountMaintenanceCalls, SessionsAreListedByKindAndSignedOut) {
    // The third session is a browser that is also the current one. It keeps the two flags of a
    // session apart, since in the first two rows "app" and "current" are either both true or both
    // false.
    a.server.on(
        "GET", kSessions,
        dataResponse(200, QJsonArray{sessionBody("s-1", "browser", false), sessionBody("s-2", "app", true),
                                     sessionBody("s-3", "browser", true)}));
    a.server.on("DELETE", kSessions + QStringLiteral("/s-1"), ScriptedResponse{204, {}, {}, {}});
    a.server.on("DELETE", kSessions + QStringLiteral("/s-9"), ScriptedResponse::problem(404, "not_found"));
    // Signing out the other sessions deletes the collection path itself, while a single session is
    // deleted by the path with its id. The second answer, 200 with an empty object, is there to be
    // refused.
    a.server.sequence("DELETE", kSessions,
                      {ScriptedResponse{204, {}, {}, {}}, dataResponse(200, QJsonObject{})});

    const QList<SignedInSession> sessions = await(a.api->listSessions());
    await(a.api->revokeSession(QStringLiteral("s-1")));
    EXPECT_EQ(errorOf<APIProblem>(a.api->revokeSession(QStringLiteral("s-9"))).status, 404);
    await(a.api->revokeOtherSessions());
    // Even a harmless looking 200 does not count as done, because the call accepts only 204.
    EXPECT_EQ(expectedCaseOf(errorOf<api::UnexpectedResponseError>(a.api->revokeOtherSessions())),
              QStringLiteral("noContent"));

    // The first flag is true only for the kind "app" and the second repeats "current". Order and
    // labels are those of the answer, and the time is the last activity, not the creation.
    EXPECT_EQ(sessions, (QList<SignedInSession>{
                            {QStringLiteral("s-1"), QStringLiteral("Session s-1"), false, false, kLater},
                            {QStringLiteral("s-2"), QStringLiteral("Session s-2"), true, true, kLater},
                            {QStringLiteral("s-3"), QStringLiteral("Session s-3"), false, true, kLater},
                        }));
    // The token comes from the signed-in fixture and shows that the call is made on behalf of the
    // account.
    EXPECT_EQ(onlyRequest(a, "DELETE", kSessions + QStringLiteral("/s-1")).header("Authorization"),
              "Bearer access-1");
}

TEST_F(AccountMaintenanceCalls, ANullExportIsNoneWhileAMissingOneStaysAFailure) {
    // Null data in a 200 answer means that no export exists, which is an ordinary result. A 404 is
    // different and must still reach the caller as a problem.
    a.server.sequence("GET", kExport,
                      {dataResponse(200, QJsonValue::Null), dataResponse(200, exportBody("ready", true)),
                       ScriptedResponse::problem(404, "not_found")});
    a.server.sequence(
        "POST", kExport,
        {dataResponse(202, exportBody("preparing", false)), dataResponse(201, exportBody("ready", true))});

    EXPECT_EQ(await(a.api->getDataExport()), std::nullopt);
    EXPECT_EQ(await(a.api->getDataExport()),
              (DataExport{QStringLiteral("ex-1"), DataExport::Status::ready, kRequested, kLater}));
    EXPECT_EQ(errorOf<APIProblem>(a.api->getDataExport()).status, 404);
    // A running export has no finishing time, so the last field is absent here while the finished
    // one above carries kLater.
    EXPECT_EQ(await(a.api->requestDataExport()),
              (DataExport{QStringLiteral("ex-1"), DataExport::Status::preparing, kRequested, std::nullopt}));
    // The body describes a valid finished export, but a request for one must be answered with 202,
    // so 201 is refused.
    EXPECT_EQ(expectedCaseOf(errorOf<api::UnexpectedResponseError>(a.api->requestDataExport())),
              QStringLiteral("accepted"));
}

// The answer is parsed and written anew, so the caller receives neither the surrounding object
// with its "meta" nor the service's own layout.
TEST_F(AccountMaintenanceCalls, TheDownloadIsTheDataAlonePrettyPrintedWithKeysSortedAtEveryLevel) {
    // Written by hand so that the members arrive out of order.
    const QByteArray answer =
        R"({"meta":{"page":1},"data":{"b":1,"a":{"d":[{"z":false,"y":null}],"c":"x/y"},)"
        R"("big":9007199254740993,"half":0.5}})";
    a.server.on("GET", kExport + QStringLiteral("/ex-1/download"),
                ScriptedResponse{200, {{"Content-Type", "application/json"}}, answer, {}});
    a.server.on("GET", kExport + QStringLiteral("/ex-2/download"),
                ScriptedResponse::problem(409, "not_ready"));

    const QByteArray bytes = await(a.api->downloadDataExport(QStringLiteral("ex-1")));

    // The comparison is byte for byte, including four spaces per level, the escaped slash and no
    // line break at the end. Members are sorted inside the nested objects too, so "y" comes before
    // "z". The large number is 2^53 + 1, which a double cannot hold, so a detour through floating
    // point would change its last digit to 2.
    EXPECT_EQ(bytes, QByteArray(R"({
    "a": {
        "c": "x\/y",
        "d": [
            {
                "y": null,
                "z": false
            }
        ]
    },
    "b": 1,
    "big": 9007199254740993,
    "half": 0.5
})")) << bytes.constData();
    // An export that is not ready raises the problem instead of returning its document as if it
    // were the download.
    EXPECT_EQ(errorOf<APIProblem>(a.api->downloadDataExport(QStringLiteral("ex-2"))).status, 409);
}
