/*
 * Carries sign-in, second factor, step-up and logout to the service and keeps the session that
 * results. The sign-in members fill an operation's input, start sending it through perform and
 * pass the running task to a helper that awaits the answer and converts it. A finished sign-in
 * goes through keepSession into the shared SessionStore before the user is returned. An answer
 * that asks for a second factor gives back a challenge token instead, which the second-factor
 * calls must bring along. Logout reads the store to revoke at the service and ends the local
 * session last.
 */
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/FacadeCall.h"

#include "API/Operations/AuthOperations.h"
#include "API/Operations/ProfileOperations.h"
#include "Facade/Conversion/AccountConversion.h"
#include "Facade/Conversion/ConversionRules.h"
#include "Facade/Conversion/PasskeyFormats.h"
#include "Facade/FacadeLog.h"
#include "Facade/FacadeProblems.h"
#include "Facade/Session/SessionStore.h"
#include "HTTP/Transport.h"

namespace corvane {

namespace Schemas = Components::Schemas;
using namespace Operations;

namespace {

// Shared by the sign-in and the step-up code requests. The service counts in whole seconds, so an
// expiresInSeconds of 600 becomes a duration of ten minutes.
CodeSent codeSent(const Schemas::RequestOtpResult& result) {
    return {result.email, std::chrono::seconds(result.expiresInSeconds),
            std::chrono::seconds(result.resendAfterSeconds)};
}

using platform::http::CancellationToken;

// Hands a new session to the store, which writes its refresh token off the main thread; a session
// without a refresh token cannot be kept. The work that asked for it may have been replaced while
// the answer travelled: then nothing is kept, or a later start would sign in the abandoned account.
QCoro::Task<> keepSession(std::shared_ptr<SessionStore> store, Schemas::Session session,
                          const CancellationToken& cancellation) {
    // This is a plain function, so both checks throw during the call itself; the callers are
    // coroutines, and the throw ends their task. Cancellation is tested first: a replaced sign-in
    // fails as cancelled even if its refresh token is missing too.
    if (cancellation.isCancelled())
        throw platform::http::TransportError(platform::http::TransportError::Kind::cancelled,
                                             QStringLiteral("The sign-in was replaced."));
    if (!session.refreshToken)
        throw unexpectedResponse("Sign-in returned no session to keep");
    // The access token travels together with its expiry. The refresh token may be dereferenced
    // because the check above has ruled out an empty one.
    return store->store({session.accessToken, session.expiresAt}, *session.refreshToken);
}

// The second factor the service asks for, if it asks for one.
std::optional<SignInStep> secondFactorStep(const Schemas::DataVerifyOtpResultPayload& data) {
    // get_if gives null for another alternative, so an answer with a finished session yields no
    // step and the caller goes on to read that session.
    const auto* required = std::get_if<Schemas::MfaRequiredResult>(&data.value);
    if (!required)
        return std::nullopt;
    QList<SecondFactorMethod> methods;
    // Methods are matched by raw value between the wire enum and SecondFactorMethod. One without a
    // match is left out: of three offered with one unknown, the step lists two, and if none is
    // known the list is empty.
    for (const auto method : required->methods)
        if (const auto known = fromRawValue<SecondFactorMethod>(rawValue(method)))
            methods.append(*known);
    return SignInStep::secondFactor(required->challengeToken, std::move(methods));
}

// "client", "deviceName" and "intent", alike in every body that completes a sign-in.
template <typename Payload>
void fillSignIn(Payload& payload, const std::optional<QString>& deviceName, bool signUp) {
    // The enums are looked up through Payload because each body type brings its own ClientPayload
    // and IntentPayload; a new sign-in body needs both to be usable here.
    payload.client = Payload::ClientPayload::native;
    payload.deviceName = deviceName;
    payload.intent = signUp ? Payload::IntentPayload::signInOrUp : Payload::IntentPayload::signIn;
}

// Awaits a request that is already under way and turns its answer into the next step. A demand for
// a second factor returns early with nothing stored. Otherwise signedIn is returned only once the
// store has taken the session, and a failure to store fails the whole sign-in. Session and
// cancellation are held by value because they are needed after the suspension.
template <typename Op>
QCoro::Task<SignInStep> completeSignIn(QCoro::Task<typename Op::Output> sending,
                                       std::shared_ptr<SessionStore> session,
                                       CancellationToken cancellation) {
    const typename Op::Output output = co_await std::move(sending);
    const Schemas::DataVerifyOtpResultPayload& data = output.ok().body.json.data;
    if (std::optional<SignInStep> step = secondFactorStep(data))
        co_return std::move(*step);
    // The second factor is ruled out by now; std::get throws std::bad_variant_access if the answer
    // holds something other than an authenticated result.
    const auto& authenticated = std::get<Schemas::AuthenticatedResult>(data.value);
    // The cancellation is looked at here, after the answer has arrived, so a sign-in replaced
    // during the request still stays out of the store.
    QCoro::Task<> keeping = keepSession(session, authenticated.session, cancellation);
    co_await std::move(keeping);
    co_return SignInStep::signedIn(convert::toDomain(authenticated.session.user), authenticated.isNewUser);
}

// Gives the address to open in a browser together with the state the service issued for this
// attempt. noAddress is kept as a bare pointer across the suspension, so it must outlive the task;
// the callers pass string literals.
template <typename Op>
QCoro::Task<std::pair<QUrl, QString>> startWebSignIn(QCoro::Task<typename Op::Output> sending,
                                                     const char* noAddress) {
    const typename Op::Output output = co_await std::move(sending);
    const auto& start = output.ok().body.json.data;
    // No address may come out of openableLink. That becomes a failure here, so callers do not have
    // to handle a pair without a usable address.
    std::optional<QUrl> url = openableLink(start.authorizationUrl);
    if (!url)
        throw unexpectedResponse(noAddress);
    co_return std::pair{std::move(*url), start.state};
}

// Lets a refresh that is due run now; its failure is the caller's to ignore.
QCoro::Task<> settleAccessToken(std::shared_ptr<SessionStore> session) {
    try {
        QCoro::Task<QString> token = session->validAccessToken();
        // The token itself is dropped; the call is made for the refresh it may bring about. A
        // failure is logged and swallowed, so the logout goes on.
        co_await std::move(token);
    } catch (const std::exception& error) {
        sessionLog().notice(QStringLiteral("refresh before logout: %1"),
                            {platform::publicValue(QString::fromUtf8(error.what()))});
    }
}

// Asks the service to end the session of one refresh token. Failures are logged instead of thrown,
// so that logOut still reaches signOut when the service cannot be reached. The token is taken by
// value, which leaves the caller's copy intact for its later comparison.
QCoro::Task<> sendLogout(Client client, std::optional<QString> refreshToken) {
    Logout::Input input;
    // Without a token the optional body stays unset, and the request goes out with no body at all.
    if (refreshToken) {
        input.body.emplace();
        input.body->json.refreshToken = std::move(*refreshToken);
    }
    try {
        QCoro::Task<Logout::Output> sending = corvane::perform<Logout>(client, std::move(input));
        co_await std::move(sending);
    } catch (const std::exception& error) {
        // The session ends here all the same.
        sessionLog().notice(QStringLiteral("logout at the service: %1"),
                            {platform::publicValue(QString::fromUtf8(error.what()))});
    }
}

} // namespace

// The address is sent as given, without trimming. The result carries the address from the
// service's answer, not the one passed in.
QCoro::Task<CodeSent> CorvaneVPNAPI::requestOtp(QString email) const {
    RequestOtp::Input input;
    input.body.json.email = std::move(email);
    input.body.json.purpose = Schemas::RequestOtpPayload::PurposePayload::signIn;
    return call<RequestOtp>(m_client, std::move(input), [](const RequestOtp::Output& output) -> CodeSent {
        return codeSent(output.ok().body.json.data);
    });
}

// perform starts the request at once, and completeSignIn gets its own copies of the store pointer
// and the cancellation token, so the facade may go away while the answer is awaited. A correct
// code can still lead to a second-factor step instead of a signed-in user.
QCoro::Task<SignInStep> CorvaneVPNAPI::verifyOtp(QString email, QString code, bool signUp,
                                                 CancellationToken cancellation) const {
    VerifyOtp::Input input;
    input.body.json.email = std::move(email);
    input.body.json.code = std::move(code);
    fillSignIn(input.body.json, m_deviceName, signUp);
    return completeSignIn<VerifyOtp>(perform<VerifyOtp>(*m_client, std::move(input)), m_session,
                                     std::move(cancellation));
}

QCoro::Task<std::pair<QUrl, QString>> CorvaneVPNAPI::startGoogleSignIn(QUrl callbackURL) const {
    StartGoogleSignIn::Input input;
    // FullyEncoded keeps the address percent-encoded: a space in it goes out as %20.
    input.body.json.redirectUri = callbackURL.toString(QUrl::FullyEncoded);
    return startWebSignIn<StartGoogleSignIn>(perform<StartGoogleSignIn>(*m_client, std::move(input)),
                                             "Google sign-in returned no address");
}

// Finishes what startGoogleSignIn began. The state handed out there goes back to the service along
// with the code.
QCoro::Task<SignInStep> CorvaneVPNAPI::completeGoogleSignIn(QString code, QString state, bool signUp,
                                                            CancellationToken cancellation) const {
    CompleteGoogleSignIn::Input input;
    input.body.json.code = std::move(code);
    input.body.json.state = std::move(state);
    fillSignIn(input.body.json, m_deviceName, signUp);
    return completeSignIn<CompleteGoogleSignIn>(perform<CompleteGoogleSignIn>(*m_client, std::move(input)),
                                                m_session, std::move(cancellation));
}

// Unlike the two web flows, this one has no start request here: the caller brings the identity
// token, the authorization code and the nonce, and a single request completes the sign-in.
QCoro::Task<SignInStep> CorvaneVPNAPI::completeAppleSignIn(QString identityToken, QString authorizationCode,
                                                           QString nonce, bool signUp,
                                                           CancellationToken cancellation) const {
    CompleteAppleSignIn::Input input;
    input.body.json.identityToken = std::move(identityToken);
    input.body.json.authorizationCode = std::move(authorizationCode);
    input.body.json.nonce = std::move(nonce);
    fillSignIn(input.body.json, m_deviceName, signUp);
    return completeSignIn<CompleteAppleSignIn>(perform<CompleteAppleSignIn>(*m_client, std::move(input)),
                                               m_session, std::move(cancellation));
}

QCoro::Task<std::pair<QUrl, QString>> CorvaneVPNAPI::startAppleWebSignIn(QUrl callbackURL) const {
    StartAppleWebSignIn::Input input;
    input.body.json.redirectUri = callbackURL.toString(QUrl::FullyEncoded);
    return startWebSignIn<StartAppleWebSignIn>(perform<StartAppleWebSignIn>(*m_client, std::move(input)),
                                               "Sign in with Apple returned no address");
}

// Takes a state but no code, unlike the Google counterpart: the state alone ties this request to
// the one startAppleWebSignIn made.
QCoro::Task<SignInStep> CorvaneVPNAPI::completeAppleWebSignIn(QString state, bool signUp,
                                                              CancellationToken cancellation) const {
    CompleteAppleWebSignIn::Input input;
    input.body.json.state = std::move(state);
    fillSignIn(input.body.json, m_deviceName, signUp);
    return completeSignIn<CompleteAppleWebSignIn>(
        perform<CompleteAppleWebSignIn>(*m_client, std::move(input)), m_session, std::move(cancellation));
}

QCoro::Task<User> CorvaneVPNAPI::getMe() const {
    return call<GetMe>(m_client, {}, [](const GetMe::Output& output) -> User {
        return convert::toDomain(output.ok().body.json.data);
    });
}

namespace {

// Asks for a refresh without first testing whether one is due; if it fails, the task ends before
// the account is requested. The client is held as a shared pointer because it is first used after
// a suspension, when the facade may be gone.
QCoro::Task<User> refreshThenGetMe(std::shared_ptr<const Client> client,
                                   std::shared_ptr<SessionStore> session) {
    QCoro::Task<AccessToken> refreshing = session->refresh();
    co_await std::move(refreshing);
    QCoro::Task<GetMe::Output> sending = perform<GetMe>(*client, {});
    const GetMe::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

// The order matters: settle a due refresh, load the store, revoke at the service, then sign out.
// signOut comes last because the refresh token is read from the store both before and after the
// first request.
QCoro::Task<> logOut(std::shared_ptr<const Client> client, std::shared_ptr<SessionStore> session) {
    // A refresh that is due would rotate the refresh token on the way out; run it first, so the
    // token sent for revoking is the one the service holds.
    QCoro::Task<> settling = settleAccessToken(session);
    co_await std::move(settling);

    QCoro::Task<> loading = session->load();
    co_await std::move(loading);
    // Kept for the comparison below. If A is sent here and the store holds B afterwards, a second
    // logout sends B; if it still holds A, or nothing, one request is enough.
    const std::optional<QString> sent = session->refreshToken();
    QCoro::Task<> sending = sendLogout(*client, sent);
    co_await std::move(sending);
    // A 401 on the way makes the auth middleware refresh and resend the body it was given, which
    // holds the token that refresh just replaced: revoke the replacement as well.
    if (const std::optional<QString> current = session->refreshToken(); current && current != sent) {
        QCoro::Task<> again = sendLogout(*client, current);
        co_await std::move(again);
    }
    QCoro::Task<> ending = session->signOut();
    co_await std::move(ending);
}

} // namespace

QCoro::Task<User> CorvaneVPNAPI::refreshAndGetMe() const {
    return refreshThenGetMe(m_client, m_session);
}

QCoro::Task<> CorvaneVPNAPI::logout() const {
    return logOut(m_client, m_session);
}

// --- second factor and step-up

namespace {

// Last leg of both second-factor sign-ins. An answer other than SignInCompleted is refused before
// the store is touched, and the user is returned only once the session is stored. The pointer
// completed stays valid across the awaits because output lives in the coroutine's frame.
QCoro::Task<User> sendSignInMfa(QCoro::Task<VerifyMfa::Output> sending, std::shared_ptr<SessionStore> session,
                                CancellationToken cancellation) {
    const VerifyMfa::Output output = co_await std::move(sending);
    const auto* completed = std::get_if<Schemas::SignInCompleted>(&output.ok().body.json.data.value);
    if (!completed)
        throw unexpectedResponse("Sign-in did not complete");
    QCoro::Task<> keeping = keepSession(session, completed->session, cancellation);
    co_await std::move(keeping);
    co_return convert::toDomain(completed->session.user);
}

// Finishing without an exception is the whole result: the step-up was granted. No store is passed
// in, so this path cannot change the session.
QCoro::Task<> sendStepUpMfa(QCoro::Task<VerifyMfa::Output> sending) {
    const VerifyMfa::Output output = co_await std::move(sending);
    // A session in such an answer is not ours to keep.
    if (!std::holds_alternative<Schemas::StepUpGranted>(output.ok().body.json.data.value))
        throw unexpectedResponse("Step-up did not complete");
}

// Sets what the four verify calls have in common; the caller adds the proof. The purpose must fit
// the helper that awaits the answer: signIn goes with sendSignInMfa, stepUp with sendStepUpMfa,
// since each accepts only its own kind of result.
VerifyMfa::Input mfaInput(Schemas::MfaVerifyPayload::PurposePayload purpose) {
    VerifyMfa::Input input;
    input.body.json.client = Schemas::MfaVerifyPayload::ClientPayload::native;
    input.body.json.purpose = purpose;
    return input;
}

// The assertion and its credential id take the place of a typed code, which is left unset.
void fillPasskey(Schemas::MfaVerifyPayload& payload, const PasskeyAssertion& assertion) {
    passkey::CredentialJSON credential = passkey::assertionJSON(assertion);
    payload.method = Schemas::MfaVerifyPayload::MethodPayload::passkey;
    payload.assertion = std::move(credential.object);
    payload.credentialId = std::move(credential.credentialID);
}

} // namespace

QCoro::Task<User> CorvaneVPNAPI::verifySecondFactor(QString challengeToken, SecondFactorMethod method,
                                                    QString code, CancellationToken cancellation) const {
    // A method without a wire counterpart of the same raw value ends here with a 400 problem made
    // locally; no request is sent.
    const auto wire = fromRawValue<Schemas::MfaVerifyPayload::MethodPayload>(rawValue(method));
    if (!wire)
        throw facadeProblem("validation_error", "Unsupported second factor", 400);
    VerifyMfa::Input input = mfaInput(Schemas::MfaVerifyPayload::PurposePayload::signIn);
    input.body.json.method = *wire;
    input.body.json.code = std::move(code);
    // This is the token from the secondFactor step that completeSignIn returned; it links the code
    // to the sign-in that was begun.
    input.body.json.challengeToken = std::move(challengeToken);
    input.body.json.deviceName = m_deviceName;
    // Refused before sending: the refusal arrives through the task, as a failed send would.
    co_return co_await sendSignInMfa(perform<VerifyMfa>(*m_client, std::move(input)), m_session,
                                     std::move(cancellation));
}

// Fetches what a passkey prompt needs. A missing challenge token is passed on as missing. Although
// this member is a coroutine, it reads m_client only before its first suspension and works on the
// answer alone afterwards.
QCoro::Task<PasskeyRequest>
CorvaneVPNAPI::beginPasskeyAssertion(std::optional<QString> challengeToken) const {
    BeginPasskeyAssertion::Input input;
    input.body.json.challengeToken = std::move(challengeToken);
    QCoro::Task<BeginPasskeyAssertion::Output> sending =
        perform<BeginPasskeyAssertion>(*m_client, std::move(input));
    const BeginPasskeyAssertion::Output output = co_await std::move(sending);
    // The options arrive as free-form JSON properties, not as typed fields, and
    // passkey::assertionRequest reads them.
    co_return passkey::assertionRequest(output.ok().body.json.data.additionalProperties);
}

// The passkey form of verifySecondFactor. There is no method to map, so the running task is
// returned directly; the session is stored in the same way.
QCoro::Task<User> CorvaneVPNAPI::verifySecondFactorPasskey(QString challengeToken, PasskeyAssertion assertion,
                                                           CancellationToken cancellation) const {
    VerifyMfa::Input input = mfaInput(Schemas::MfaVerifyPayload::PurposePayload::signIn);
    fillPasskey(input.body.json, assertion);
    input.body.json.challengeToken = std::move(challengeToken);
    input.body.json.deviceName = m_deviceName;
    return sendSignInMfa(perform<VerifyMfa>(*m_client, std::move(input)), m_session, std::move(cancellation));
}

// No email is set, in contrast to requestOtp; the address the code went to is learned from the
// answer.
QCoro::Task<CodeSent> CorvaneVPNAPI::requestStepUpOtp() const {
    RequestOtp::Input input;
    input.body.json.purpose = Schemas::RequestOtpPayload::PurposePayload::stepUp;
    return call<RequestOtp>(m_client, std::move(input), [](const RequestOtp::Output& output) -> CodeSent {
        return codeSent(output.ok().body.json.data);
    });
}

QCoro::Task<> CorvaneVPNAPI::verifyStepUp(SecondFactorMethod method, QString code) const {
    // Passkeys confirm through verifyStepUpPasskey.
    const auto wire = method == SecondFactorMethod::passkey
                          ? std::nullopt
                          : fromRawValue<Schemas::MfaVerifyPayload::MethodPayload>(rawValue(method));
    // Two cases end here: a passkey, excluded above on purpose, and a method whose raw value the
    // wire enum does not have.
    if (!wire)
        throw facadeProblem("validation_error", "Unsupported step-up method", 400);
    VerifyMfa::Input input = mfaInput(Schemas::MfaVerifyPayload::PurposePayload::stepUp);
    input.body.json.method = *wire;
    input.body.json.code = std::move(code);
    // Refused before sending: the refusal arrives through the task, as a failed send would.
    co_await sendStepUpMfa(perform<VerifyMfa>(*m_client, std::move(input)));
}

// Sends neither a challenge token nor a device name, which the sign-in variant does: no new
// session comes out of a step-up.
QCoro::Task<> CorvaneVPNAPI::verifyStepUpPasskey(PasskeyAssertion assertion) const {
    VerifyMfa::Input input = mfaInput(Schemas::MfaVerifyPayload::PurposePayload::stepUp);
    fillPasskey(input.body.json, assertion);
    return sendStepUpMfa(perform<VerifyMfa>(*m_client, std::move(input)));
}

} // namespace corvane
