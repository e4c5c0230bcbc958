// Profile, access, second-factor overview and enrolment calls against a local server.

#include "FacadeAccount.h"

#include "API/Runtime/Output.h"
#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

using ProfileCalls = SignedInAccount;

// These paths serve both to script an answer and to look up the recorded requests, so the two
// can't drift apart.
const QString kTotp = QStringLiteral("/v1/me/mfa/totp");
const QString kTotpConfirm = QStringLiteral("/v1/me/mfa/totp/confirm");
const QString kPasskeys = QStringLiteral("/v1/me/mfa/passkeys");
const QString kPasskeyOptions = QStringLiteral("/v1/me/mfa/passkeys/options");

// createdAt and lastUsedAt differ on purpose: a test can then tell which of the two ended up in
// the factor.
QJsonObject factorBody(const char* id, const char* kind, const char* label) {
    return {{"createdAt", "2027-05-01T09:30:00Z"},
            {"id", id},
            {"kind", kind},
            {"label", label},
            {"lastUsedAt", "2027-05-02T10:00:00Z"}};
}

// An enrolment answer: the new factor, with recovery codes when some are given.
QJsonObject enrolmentBody(const QJsonObject& factor, std::optional<QStringList> codes) {
    QJsonObject body{{"factor", factor}};
    if (codes)
        body.insert(QStringLiteral("recoveryCodes"),
                    QJsonObject{{"codes", QJsonArray::fromStringList(*codes)},
                                {"generatedAt", "2027-05-01T09:30:00Z"}});
    // Without codes the recoveryCodes key is absent altogether, not null or empty.
    return body;
}

const QStringList kCodes{QStringLiteral("k3x9-77qa"), QStringLiteral("a1b2-c3d4"),
                         QStringLiteral("zz00-0001")};

// The encoded fields decode to known bytes: the challenge "YWJj" to "abc" and the user ID "-_8" to
// fb ff.
const QJsonObject kRegistrationOptions{
    {"publicKey",
     QJsonObject{{"challenge", "YWJj"},
                 {"rp", QJsonObject{{"id", "corvanevpn.com"}, {"name", "CorvaneVPN"}}},
                 {"user", QJsonObject{{"id", "-_8"}, {"name", "ada@example.com"}, {"displayName", "Ada"}}},
                 {"pubKeyCredParams", QJsonArray{QJsonObject{{"alg", -7}, {"type", "public-key"}}}}}}};

} // namespace

// The answer differs from the usual user in name, phone and currency, so the returned User must
// have been read from the response and not put together from the argument.
TEST_F(ProfileCalls, ANameChangeSendsTheNameAloneAndReturnsTheUpdatedUser) {
    QJsonObject updated = userJson();
    updated.insert(QStringLiteral("name"), QStringLiteral("Ada Lovelace"));
    updated.insert(QStringLiteral("phoneE164"), QStringLiteral("+2348012345678"));
    updated.insert(QStringLiteral("preferredCurrency"), QStringLiteral("GHS"));
    a.server.on("PATCH", QStringLiteral("/v1/me"), dataResponse(200, updated));

    const User user = await(a.api->updateName(QStringLiteral("Ada Lovelace")));

    // 1,714,555,800 is 2024-05-01T09:30:00Z in Unix seconds.
    EXPECT_EQ(user, (User{QStringLiteral("u-1"), QStringLiteral("ada@example.com"),
                          QStringLiteral("Ada Lovelace"), false, at(1'714'555'800), QStringLiteral("NG"),
                          QStringLiteral("+2348012345678"), std::nullopt, QStringLiteral("GHS"), true}));
    const test::RecordedRequest sent = onlyRequest(a, "PATCH", QStringLiteral("/v1/me"));
    // Compares the whole body, so a further field in the PATCH fails the test; sending one could
    // overwrite a value the caller never meant to change.
    EXPECT_EQ(sent.json().object(), QJsonObject({{"name", "Ada Lovelace"}}));
    EXPECT_EQ(sent.header("Authorization"), "Bearer access-1");
    // The anchors rule out the braces that QUuid writes by default, and the character classes rule
    // out lower case, so the key has to be converted before it is sent.
    static const QRegularExpression upperUuid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(upperUuid.match(QString::fromLatin1(sent.header("Idempotency-Key"))).hasMatch())
        << sent.header("Idempotency-Key").constData();
}

TEST_F(ProfileCalls, DeletingTheAccountTakesNoContentOnly) {
    // The answers are used up in order, one for each deleteMe call: accepted, a success of the
    // wrong kind, then a conflict.
    a.server.sequence("DELETE", QStringLiteral("/v1/me"),
                      {ScriptedResponse{204, {}, {}, {}}, dataResponse(200, QJsonObject{}),
                       ScriptedResponse::problem(409, "conflict")});

    await(a.api->deleteMe());
    // A 200 isn't taken as proof of deletion; the error names noContent as the one success
    // expected.
    EXPECT_EQ(errorOf<api::UnexpectedResponseError>(a.api->deleteMe()).expectedCase(),
              QStringLiteral("noContent"));
    const APIProblem problem = errorOf<APIProblem>(a.api->deleteMe());

    EXPECT_EQ(problem.status, 409);
    const auto sent = a.server.requests("DELETE", QStringLiteral("/v1/me"));
    // Three calls made three requests, so neither the unexpected 200 nor the 409 was retried. The
    // assertion also guards the index below.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_TRUE(sent[0].body.isEmpty());
}

// Reads two separate documents: the plan with its device counts, and the second-factor overview
// with one factor of each kind used here.
TEST_F(ProfileCalls, AccessAndTheSecondFactorOverviewAreRead) {
    a.server.on("GET", QStringLiteral("/v1/me/access"), ScriptedResponse::json(200, accessDocument()));
    a.server.on(
        "GET", QStringLiteral("/v1/me/mfa"),
        dataResponse(200, QJsonObject{{"enabled", true},
                                      {"factors", QJsonArray{factorBody("f-1", "passkey", "Work key"),
                                                             factorBody("f-2", "totp", "Authenticator app")}},
                                      {"recoveryCodesRemaining", 7},
                                      {"required", true}}));

    const Access access = await(a.api->getAccess());
    const MfaOverview overview = await(a.api->getMfa());

    EXPECT_TRUE(access.active);
    EXPECT_EQ(access.source, Access::Source::personalPlan);
    EXPECT_EQ(access.planName, QStringLiteral("Plus"));
    EXPECT_EQ(access.deviceLimit, 5);
    EXPECT_EQ(access.devicesUsed, 2);
    EXPECT_EQ(access.adFilterAllowed, true);
    EXPECT_FALSE(access.phoneRequired);
    // The time in each factor is createdAt: 1,809,163,800 is 2027-05-01T09:30:00Z, while
    // lastUsedAt in the fixture is a day later. The final 7 is the number of recovery codes
    // remaining.
    EXPECT_EQ(overview, (MfaOverview{true,
                                     {MfaFactor{QStringLiteral("f-1"), MfaFactor::Kind::passkey,
                                                QStringLiteral("Work key"), at(1'809'163'800)},
                                      MfaFactor{QStringLiteral("f-2"), MfaFactor::Kind::totp,
                                                QStringLiteral("Authenticator app"), at(1'809'163'800)}},
                                     7}));
}

// Goes through enrolment in its real order: start gives an ID and a secret, and confirm sends that
// ID back with a code. It is confirmed twice to cover answers with and without recovery codes.
TEST_F(ProfileCalls, AnAuthenticatorAppIsConfirmedUnderTheFixedLabel) {
    a.server.on("POST", kTotp,
                dataResponse(201, QJsonObject{{"enrolmentId", "en-1"},
                                              {"otpauthUrl", "otpauth://totp/CorvaneVPN:ada?secret=JBSWY3DP"},
                                              {"secret", "JBSWY3DP"}}));
    const QJsonObject factor = factorBody("f-3", "totp", "Authenticator app");
    // The first confirmation brings recovery codes and the second brings none, which must read as
    // an empty list rather than a failure.
    a.server.sequence("POST", kTotpConfirm,
                      {dataResponse(201, enrolmentBody(factor, kCodes)),
                       dataResponse(201, enrolmentBody(factor, std::nullopt))});

    const TotpEnrolment enrolment = await(a.api->startTotpEnrolment());
    // Asserted rather than expected, because the confirmation below is built from this value.
    ASSERT_EQ(enrolment, (TotpEnrolment{QStringLiteral("en-1"), QStringLiteral("JBSWY3DP"),
                                        QStringLiteral("otpauth://totp/CorvaneVPN:ada?secret=JBSWY3DP")}));
    const QStringList issued = await(a.api->confirmTotpEnrolment(enrolment, QStringLiteral("012345")));
    // A label of the caller's own never reaches the service.
    const QStringList none = await(a.api->confirmTotpEnrolment(
        TotpEnrolment{QStringLiteral("en-2"), QStringLiteral("S"), QStringLiteral("My phone")},
        QStringLiteral(" 99 ")));

    EXPECT_EQ(issued, kCodes);
    EXPECT_TRUE(none.isEmpty());
    // Starting an enrolment sends no body at all, not even an empty JSON object.
    EXPECT_TRUE(onlyRequest(a, "POST", kTotp).body.isEmpty());
    const auto sent = a.server.requests("POST", kTotpConfirm);
    ASSERT_EQ(sent.size(), 2);
    // The enrolment ID comes from the start answer. The secret and the otpauth URL aren't sent
    // back, and the whole-object comparison would show them if they were.
    EXPECT_EQ(sent[0].json().object(),
              QJsonObject({{"code", "012345"}, {"enrolmentId", "en-1"}, {"label", "Authenticator app"}}));
    // The code goes out exactly as typed: " 99 " keeps its spaces, so any trimming has to happen
    // before this call.
    EXPECT_EQ(sent[1].json().object(),
              QJsonObject({{"code", " 99 "}, {"enrolmentId", "en-2"}, {"label", "Authenticator app"}}));
}

// Covers both halves of registration: reading the service's options into a request for the
// authenticator, then sending back the credential it made.
TEST_F(ProfileCalls, APasskeyIsRegisteredWithItsCredentialAndTheGivenName) {
    a.server.on("POST", kPasskeyOptions, dataResponse(200, kRegistrationOptions));
    const QJsonObject factor = factorBody("f-4", "passkey", "Work key");
    a.server.sequence("POST", kPasskeys,
                      {dataResponse(201, enrolmentBody(factor, kCodes)),
                       dataResponse(201, enrolmentBody(factor, std::nullopt))});
    // Three fields are enough here; the attachment and transports are left at their defaults.
    const PasskeyRegistration registration{QByteArray::fromHex("fbff"), "{\"type\":\"webauthn.create\"}",
                                           "att"};

    const PasskeyRegistrationRequest request = await(a.api->beginPasskeyRegistration());
    const QStringList issued = await(a.api->registerPasskey(registration, QStringLiteral("Work key")));
    // An empty name is passed on as it is, and the answer without recovery codes gives an empty
    // list.
    const QStringList none = await(a.api->registerPasskey(registration, QStringLiteral("")));

    EXPECT_EQ(request,
              (PasskeyRegistrationRequest{QStringLiteral("corvanevpn.com"), "abc",
                                          QByteArray::fromHex("fbff"), QStringLiteral("ada@example.com")}));
    EXPECT_EQ(issued, kCodes);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(onlyRequest(a, "POST", kPasskeyOptions).body.isEmpty());
    const auto sent = a.server.requests("POST", kPasskeys);
    ASSERT_EQ(sent.size(), 2);
    const QJsonObject body = sent[0].json().object();
    // QJsonObject returns its keys sorted, so this list can be compared directly, and an extra
    // top-level field would fail it.
    EXPECT_EQ(body.keys(), (QStringList{"attestation", "credentialId", "label"}));
    EXPECT_EQ(body["credentialId"], "-_8");
    EXPECT_EQ(body["label"], "Work key");
    // The credential ID appears both beside the attestation and inside it, and the two must agree:
    // the bytes fb ff are "-_8" in both places.
    EXPECT_EQ(body["attestation"].toObject()["id"], "-_8");
    EXPECT_EQ(body["attestation"].toObject()["response"].toObject()["attestationObject"], "YXR0");
    // The label is still sent when empty, with no substitute name put in its place.
    EXPECT_EQ(sent[1].json().object()["label"], "");
}

// The HTTP answer is a 200, so the problem with status 500 is made on the client: options that
// can't be decoded are reported as the service's failure, not as the user's.
TEST_F(ProfileCalls, MalformedPasskeyOptionsFailAsTheServicesFault) {
    QJsonObject options = kRegistrationOptions;
    // toObject() returns a copy, so the edited object has to be put back into the options below;
    // without that, the challenge would stay valid.
    QJsonObject publicKey = options["publicKey"].toObject();
    publicKey.insert(QStringLiteral("challenge"), QStringLiteral("YWJjZ")); // not base64 of anything
    options.insert(QStringLiteral("publicKey"), publicKey);
    a.server.on("POST", kPasskeyOptions, dataResponse(200, options));

    const APIProblem problem = errorOf<APIProblem>(a.api->beginPasskeyRegistration());

    EXPECT_EQ(problem, APIProblem(QStringLiteral("unexpected_response"),
                                  QStringLiteral("The passkey request was malformed"), 500));
}

// Each call has one documented success status, and any other 2xx is refused. Enrolments that
// create something expect 201, while reading options or the overview expects 200.
TEST_F(ProfileCalls, EnrolmentsRefuseASuccessOtherThanTheDocumentedOne) {
    const QJsonObject factor = factorBody("f-5", "totp", "Authenticator app");
    // The bodies are well formed, so the status alone can be the cause of the refusal.
    a.server.on(
        "POST", kTotp,
        dataResponse(200,
                     QJsonObject{{"enrolmentId", "en-1"}, {"otpauthUrl", "otpauth://x"}, {"secret", "S"}}));
    a.server.on("POST", kTotpConfirm, dataResponse(200, enrolmentBody(factor, kCodes)));
    a.server.on("POST", kPasskeys, dataResponse(200, enrolmentBody(factor, kCodes)));
    a.server.on("POST", kPasskeyOptions, dataResponse(201, kRegistrationOptions));
    // A 204 has no overview to read, and must fail rather than give an empty one.
    a.server.on("GET", QStringLiteral("/v1/me/mfa"), ScriptedResponse{204, {}, {}, {}});
    const PasskeyRegistration registration{"id", "{}", "att"};

    // Holds the error already caught for a call, next to the case it should name.
    struct Case {
        const char* call;
        QString expected;
        api::UnexpectedResponseError error;
    };
    // The calls run here, top to bottom, while the array is being filled; the loop below just
    // compares the results. A call that fails differently is therefore noticed before the loop
    // begins.
    const Case cases[] = {
        {"startTotpEnrolment", "created", errorOf<api::UnexpectedResponseError>(a.api->startTotpEnrolment())},
        {"confirmTotpEnrolment", "created",
         errorOf<api::UnexpectedResponseError>(a.api->confirmTotpEnrolment({}, QStringLiteral("1")))},
        {"registerPasskey", "created",
         errorOf<api::UnexpectedResponseError>(a.api->registerPasskey(registration, QStringLiteral("k")))},
        {"beginPasskeyRegistration", "ok",
         errorOf<api::UnexpectedResponseError>(a.api->beginPasskeyRegistration())},
        {"getMfa", "ok", errorOf<api::UnexpectedResponseError>(a.api->getMfa())},
    };
    // The call's name is streamed because several rows expect the same case.
    for (const Case& c : cases)
        EXPECT_EQ(c.error.expectedCase(), c.expected) << c.call;
}

// Service problems keep their own status on the way to the caller, on reads and enrolments alike,
// and a missing session has an error type of its own.
TEST_F(ProfileCalls, ProblemsAndAMissingSessionReachTheCallerAsThemselves) {
    a.server.on("GET", QStringLiteral("/v1/me/access"), ScriptedResponse::problem(500, "server_error"));
    a.server.on("POST", kTotp, ScriptedResponse::problem(403, "forbidden"));

    EXPECT_EQ(errorOf<APIProblem>(a.api->getAccess()).status, 500);
    EXPECT_EQ(errorOf<APIProblem>(a.api->startTotpEnrolment()).status, 403);

    // Comes after the two calls above because they need the session; from here on the account has
    // none.
    corvane::test::await(a.session->signOut());
    EXPECT_EQ(errorOf<SessionError>(a.api->getMfa()), SessionError::signedOut());
    // The signed-out error is raised before anything is sent: the server has no record of the
    // request.
    EXPECT_TRUE(a.server.requests("GET", QStringLiteral("/v1/me/mfa")).isEmpty());
}
