/*
 * Builds the JSON the local service answers with and drives a SignInFlow to a chosen step, so that
 * a test can begin there. userJson is nested in signedInJson, and dataResponse wraps such an
 * object in the envelope that is scripted on the server. The reach methods script an answer first,
 * then act on the flow, settle it and check the step. RecordingHost and PasskeyDouble note what
 * the flow asked of them, and the await methods hold a test until a request or its answer has come
 * in.
 */
#include "SignInService.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>

#include <chrono>
#include <functional>

namespace corvane::signintest {

namespace {

// By-value parameters are copied into the coroutine frame; captures of a coroutine lambda would
// stay in the closure and could die before a suspended task resumes. The request is noted before
// the failure check, so a failing prompt is counted too.
QCoro::Task<PasskeyAssertion> answerPasskey(PasskeyRequest request,
                                            std::shared_ptr<PasskeyDouble::State> state) {
    state->requests.append(std::move(request));
    if (state->failure)
        std::rethrow_exception(state->failure);
    co_return PasskeyDouble::assertion();
}

} // namespace

QJsonObject userJson(const QString& email, const QString& name) {
    QJsonObject notifications;
    for (const char* key : {"accountPush", "announcementsPush", "productNews", "renewalEmail", "renewalPush",
                            "renewalWhatsapp", "securityEmail", "securityPush"})
        notifications.insert(QLatin1String(key), false);
    return {{"country", "NG"},
            {"createdAt", "2024-05-01T09:30:00Z"},
            {"email", email},
            {"id", "u-" + email},
            {"isStaff", false},
            {"mfaEnabled", false},
            {"mfaRequired", false},
            {"name", name},
            {"notifications", notifications},
            {"preferredCurrency", "NGN"},
            {"referralCode", "ADA1"},
            {"status", "active"},
            {"trialUsed", true}};
}

QJsonObject signedInJson(const QString& email, const QString& accessToken, bool isNewUser) {
    // The refresh token follows the argument: access-new brings refresh-access-new. The expiry is
    // an hour after kNow, the fixed time the session store also reads, so it does not depend on
    // the wall clock.
    const QJsonObject session{{"accessToken", accessToken},
                              {"refreshToken", "refresh-" + accessToken},
                              {"csrfToken", "csrf"},
                              {"expiresAt", kNow.addSecs(3600).toString(Qt::ISODate)},
                              {"user", userJson(email, QString())}};
    return {{"status", "authenticated"}, {"isNewUser", isNewUser}, {"session", session}};
}

QJsonObject challengeJson(const QString& challengeToken, const QStringList& methods) {
    return {{"status", "mfa_required"},
            {"challengeToken", challengeToken},
            {"expiresAt", kNow.addSecs(300).toString(Qt::ISODate)},
            {"methods", QJsonArray::fromStringList(methods)}};
}

ScriptedResponse dataResponse(const QJsonObject& data) {
    return ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", data}}));
}

ScriptedResponse problemResponse(int status, const QString& type, const QString& title,
                                 const QJsonObject& errors) {
    QJsonObject body{{"type", type}, {"title", title}, {"status", status}};
    if (!errors.isEmpty())
        body.insert(QStringLiteral("errors"), errors);
    return {status,
            {{"Content-Type", "application/problem+json"}},
            QJsonDocument(body).toJson(QJsonDocument::Compact),
            {}};
}

QCoro::Task<qint64> RecordingHost::claimReferral(QString code) {
    // Noted before the call, so a claim the service refuses is listed too, and before the move,
    // which leaves code unspecified.
    claimedCodes.append(code);
    return m_api.claimReferral(std::move(code));
}

QCoro::Task<> RecordingHost::startSession() {
    ++sessionsStarted;
    co_return;
}

PasskeyAssertion PasskeyDouble::assertion() {
    return {"credential-1", R"({"type":"webauthn.get"})", "authenticator-data", "signature", std::nullopt};
}

SignInFlow::PasskeyAssertionFunction PasskeyDouble::function() const {
    // The closure shares the state, so a test can set failure or read requests after the flow was
    // built with this function.
    return [state = state](PasskeyRequest request) { return answerPasskey(std::move(request), state); };
}

void SignInService::settle() {
    ASSERT_TRUE(waitUntil(&flow, &SignInFlow::busyChanged, [this] { return !flow.busy(); }))
        << "the work did not end";
}

void SignInService::awaitRequest(const QByteArray& method, const QString& path) {
    ASSERT_TRUE(waitUntil(&server, &LocalHTTPServer::requestReceived,
                          [&] { return !server.requests(method, path).isEmpty(); }))
        << "no request " << method.constData() << " " << path.toStdString();
}

// Only an answer that settles after this call counts, so call it before the event loop can deliver
// that answer. The flag is connected ahead of waitUntil, as Qt runs slots in connection order.
void SignInService::awaitSettled(const QString& operationID) {
    bool settled = false;
    const QMetaObject::Connection connection =
        QObject::connect(transport.get(), &SettlingTransport::settled, [&](const QString& id) {
            if (id == operationID)
                settled = true;
        });
    const bool arrived = waitUntil(transport.get(), &SettlingTransport::settled, [&] { return settled; });
    // Must come before the assertion, which returns on failure: the lambda refers to the local
    // flag.
    QObject::disconnect(connection);
    ASSERT_TRUE(arrived) << "no answer to " << operationID.toStdString();
}

// An empty object can mean no request or one without a body; check the request count where that
// matters.
QJsonObject SignInService::lastBody(const QByteArray& method, const QString& path) const {
    const auto sent = server.requests(method, path);
    return sent.isEmpty() ? QJsonObject() : sent.last().json().object();
}

void SignInService::reachCodeStep(const QString& email) {
    answer(kOtp, {{"email", email}, {"expiresInSeconds", 600}, {"resendAfterSeconds", 30}});
    flow.setEmail(email);
    flow.sendCode();
    settle();
    ASSERT_EQ(flow.step(), Step::code);
}

// Starts with reachCodeStep, so call it on a fresh flow. A failed assertion in a helper ends that
// helper only; the caller runs on.
void SignInService::reachTwoFactorStep(const QStringList& methods) {
    reachCodeStep();
    answer(kVerify, challengeJson(QStringLiteral("ch-1"), methods));
    flow.setCode(QStringLiteral("123456"));
    flow.submitCode();
    settle();
    ASSERT_EQ(flow.step(), Step::twoFactor);
}

void SignInService::reachNameStep() {
    reachCodeStep();
    answer(kVerify, signedInJson(QStringLiteral("ada@example.com"), QStringLiteral("access-new"), true));
    flow.setCode(QStringLiteral("123456"));
    flow.submitCode();
    settle();
    ASSERT_EQ(flow.step(), Step::name);
}

} // namespace corvane::signintest
