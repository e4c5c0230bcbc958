/*
 * Plays the account service for the security tests: it scripts JSON answers on a local server and
 * joins the passkey functions to the key in memory. The constructor stores a session first, so the
 * object starts out signed in. The answer functions set what the server replies to a passkey
 * options request, so they have to be called before that request is made. The functions handed out
 * build a new prompt for each call, and the await functions hold a test until a request has
 * arrived or an operation has settled.
 */
#include "SecurityService.h"

#include "AwaitTask.h"
#include "Security/PasskeyPrompt.h"

#include <QJsonDocument>

namespace corvane::signintest {

namespace {

// Drops the padding, the form in which WebAuthn's JSON carries binary values. fromBase64URL()
// reverses it.
QString base64URL(const QByteArray& bytes) {
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QCoro::Task<PasskeyAssertion> promptAssertion(std::shared_ptr<platform::passkeys::SecurityKey> key,
                                              QUrl service, PasskeyRequest request) {
    // The prompt lives in this coroutine's frame, so it lasts until the answer is there; a prompt
    // destroyed earlier would cancel its own request. The parameters are taken by value for the
    // same reason.
    PasskeyPrompt prompt(std::move(key), std::move(service));
    QCoro::Task<PasskeyAssertion> asking = prompt.assertion(std::move(request));
    co_return co_await std::move(asking);
}

QCoro::Task<PasskeyRegistration> promptRegistration(std::shared_ptr<platform::passkeys::SecurityKey> key,
                                                    QUrl service, PasskeyRegistrationRequest request) {
    PasskeyPrompt prompt(std::move(key), std::move(service));
    QCoro::Task<PasskeyRegistration> creating = prompt.registerPasskey(std::move(request));
    co_return co_await std::move(creating);
}

} // namespace

QCoro::Task<> RecordingSecurityHost::reloadAccount() {
    // Counted before the request, so a reload that fails counts too.
    ++reloads;
    try {
        QCoro::Task<MfaOverview> reading = m_api.getMfa();
        // Assigned only after the answer has arrived. If reading fails, the error is swallowed and
        // the earlier overview stays.
        overview = co_await std::move(reading);
    } catch (...) {
    }
}

MfaFactor factor(MfaFactor::Kind kind) {
    // The ID depends on the kind alone, so two factors of one kind share it. Any kind but totp
    // gets the passkey's ID.
    return {kind == MfaFactor::Kind::totp ? QStringLiteral("f-totp") : QStringLiteral("f-passkey"), kind,
            QStringLiteral("Factor"), kNow};
}

User account(bool mfaEnabled) {
    return {QStringLiteral("u-1"),
            QStringLiteral("ada@example.com"),
            QStringLiteral("Ada"),
            mfaEnabled,
            kNow,
            QStringLiteral("NG"),
            std::nullopt,
            std::nullopt,
            QStringLiteral("NGN"),
            true};
}

QJsonObject factorJson(const char* id, const char* kind, const char* label) {
    return {{"createdAt", "2027-05-01T09:30:00Z"}, {"id", id}, {"kind", kind}, {"label", label}};
}

QJsonObject enrolmentJson(const QJsonObject& factor, const std::optional<QStringList>& codes) {
    QJsonObject body{{"factor", factor}};
    // No codes leaves the member out altogether, while an empty list still writes it with an empty
    // array.
    if (codes)
        body.insert(QStringLiteral("recoveryCodes"),
                    QJsonObject{{"codes", QJsonArray::fromStringList(*codes)},
                                {"generatedAt", "2027-05-01T09:30:00Z"}});
    return body;
}

// Puts the body under "data", so callers pass only what belongs inside it.
ScriptedResponse dataResponse(int status, const QJsonObject& data) {
    return ScriptedResponse::json(status, QJsonDocument(QJsonObject{{"data", data}}));
}

QJsonObject stepUpGranted() {
    // The grant ends 300 seconds, five minutes, after kNow.
    return {{"status", "step_up_granted"}, {"validUntil", kNow.addSecs(300).toString(Qt::ISODate)}};
}

QByteArray fromBase64URL(const QJsonValue& value) {
    // A missing or non-string value reads as empty bytes.
    return QByteArray::fromBase64(value.toString().toLatin1(), QByteArray::Base64UrlEncoding);
}

SecurityService::SecurityService() {
    // Waits until the session is stored. The access token runs out an hour after kNow.
    corvane::test::await(
        session->store({QStringLiteral("access-1"), kNow.addSecs(3600)}, QStringLiteral("refresh-1")));
}

PasskeyAssertionFunction SecurityService::assertionFunction() const {
    // Captures copies of the key and the URL, not this object, so a later change of serviceURL
    // doesn't reach a function already handed out. The lambda only calls the coroutine: were it
    // one itself, its captures would be gone once the lambda was destroyed.
    return [key = key, service = serviceURL](PasskeyRequest request) {
        return promptAssertion(key, service, std::move(request));
    };
}

PasskeyRegistrationFunction SecurityService::registrationFunction() const {
    return [key = key, service = serviceURL](PasskeyRegistrationRequest request) {
        return promptRegistration(key, service, std::move(request));
    };
}

void SecurityService::answerPasskeyOptions(const QByteArray& challenge, const QList<QByteArray>& credentials,
                                           const QString& relyingParty) {
    // No credentials gives an empty array, which lets the key in memory answer with any credential
    // it has for the relying party.
    QJsonArray allowed;
    for (const QByteArray& id : credentials)
        allowed.append(QJsonObject{{"id", base64URL(id)}, {"type", "public-key"}});
    server.on("POST", kPasskeyOptions,
              dataResponse(200, QJsonObject{{"publicKey", QJsonObject{{"challenge", base64URL(challenge)},
                                                                      {"rpId", relyingParty},
                                                                      {"allowCredentials", allowed}}}}));
}

void SecurityService::answerRegistrationOptions(const QByteArray& challenge, const QByteArray& userID) {
    // Offers algorithm -7, ES256, alone: the one the key in memory signs with.
    const QJsonObject options{
        {"publicKey",
         QJsonObject{
             {"challenge", base64URL(challenge)},
             {"rp", QJsonObject{{"id", kRelyingParty}, {"name", "CorvaneVPN"}}},
             {"user",
              QJsonObject{{"id", base64URL(userID)}, {"name", "ada@example.com"}, {"displayName", "Ada"}}},
             {"pubKeyCredParams", QJsonArray{QJsonObject{{"alg", -7}, {"type", "public-key"}}}}}}};
    server.on("POST", kPasskeyRegistrationOptions, dataResponse(200, options));
}

QJsonObject SecurityService::lastBody(const QByteArray& method, const QString& path) const {
    const auto requests = server.requests(method, path);
    // Reads the newest matching request. No request at all gives an empty object, just as a body
    // that isn't a JSON object does.
    return requests.isEmpty() ? QJsonObject() : requests.last().json().object();
}

void SecurityService::awaitRequest(const QByteArray& method, const QString& path, int count) {
    // The count is a total, so requests that came before this call are included. A failed ASSERT
    // leaves only this function; the calling test goes on.
    ASSERT_TRUE(waitUntil(&server, &LocalHTTPServer::requestReceived,
                          [&] { return server.requests(method, path).size() >= count; }))
        << "the service got no " << method.constData() << " " << path.toStdString();
}

void SecurityService::awaitSettled(const QString& operationID) {
    // Set only by a signal that arrives after the connection below, so this has to be called
    // before the operation settles.
    bool settled = false;
    // Ends the connection when the function returns, so the lambda can't write to a variable that
    // is gone.
    QObject scope;
    // Connected before the wait, so the flag is up to date when the condition is checked. The "or"
    // keeps it set when another operation settles afterwards.
    QObject::connect(transport.get(), &SettlingTransport::settled, &scope,
                     [&](const QString& id) { settled = settled || id == operationID; });
    ASSERT_TRUE(waitUntil(transport.get(), &SettlingTransport::settled, [&] { return settled; }))
        << operationID.toStdString() << " did not settle";
}

} // namespace corvane::signintest
