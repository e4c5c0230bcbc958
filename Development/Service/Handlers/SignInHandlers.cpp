// Sign-in by e-mail code, refreshing the session and signing out. Any address signs in to the one
// account; the code is printed where the person running the service sees it.

#include "Handlers/HandlerTable.h"
#include "Handlers/SessionStart.h"

#include <sodium.h>

namespace corvane::development {

namespace {

using namespace Operations;

// Issues one-time codes, trades them for sessions and ends those sessions, with account.codes,
// account.pendingSignIns and account.sessions as the shared state. verifyOtp uses up the code that
// requestOtp stored, then either calls startSession() or, when the account has factors, parks the
// sign-in under a challenge token for verifyMfa to finish. A refresh takes the old record out of
// the list and passes it through startSession() again.
constexpr qint64 codeLifetimeSeconds = 600;

constexpr qint64 secondFactorSeconds = 300;

} // namespace

// The tokens passed in need no secrets, since both are made new here. Only an empty id marks a
// first sign-in; a refreshed one keeps its id and createdAt.
Schemas::Session startSession(AccountState& account, SignedInTokens tokens) {
    tokens.accessToken = AccountState::newSecret();
    tokens.refreshToken = AccountState::newSecret();
    tokens.accessExpiresAt = account.now().addSecs(account.accessLifetimeSeconds);
    tokens.lastActiveAt = account.now();
    if (tokens.id.isEmpty()) {
        tokens.id = account.newId(QStringLiteral("ses"));
        tokens.createdAt = account.now();
    }
    account.sessions.append(tokens);
    Schemas::Session session;
    session.accessToken = tokens.accessToken;
    session.csrfToken = AccountState::newSecret();
    session.expiresAt = tokens.accessExpiresAt;
    session.refreshToken = tokens.refreshToken;
    // A copy of the user as it is now, so changes to the profile have to be made before this call,
    // as verifyOtp does with the address.
    session.user = account.user;
    return session;
}

namespace {

Reply requestOtp(AccountState& account, const Call& call, const Announce& announce) {
    const auto body = payload<RequestOtp>(call);
    const QString email = body.email.value_or(account.user.email).trimmed();
    if (!email.contains(QLatin1Char('@')))
        throw Problem(400, QStringLiteral("validation_error"),
                      QStringLiteral("Enter a valid e-mail address."));
    // From the secure source, not the seed: a code must not be foreseeable from the data.
    const QString code = QString::number(100000 + randombytes_uniform(900000));
    account.codes.insert(email.toLower(), {code, account.now().addSecs(codeLifetimeSeconds)});
    announce(QStringLiteral("sign-in code for %1: %2").arg(email, code));
    return ok<RequestOtp>({{email, codeLifetimeSeconds, 30}});
}

Reply verifyOtp(AccountState& account, const Call& call) {
    const auto body = payload<VerifyOtp>(call);
    const QString key = body.email.trimmed().toLower();
    const auto pending = account.codes.constFind(key);
    // A wrong code leaves the entry in place, so a mistyped one can be corrected.
    if (pending == account.codes.constEnd() || pending->code != body.code.trimmed())
        throw Problem(400, QStringLiteral("invalid_code"), QStringLiteral("That code is not right."));
    // Tested after the match, so only someone who sent the right code is told that it has expired.
    if (pending->expiresAt <= account.now()) {
        account.codes.remove(key);
        throw Problem(400, QStringLiteral("code_expired"), QStringLiteral("That code has expired."));
    }
    // Used up here even when a second factor is still to come, so choosing emailOtp for that step
    // takes a newly requested code.
    account.codes.remove(key);
    account.user.email = body.email.trimmed();
    Schemas::AuthenticatedResult result;
    SignedInTokens signIn;
    const QString deviceName = body.deviceName.value_or(QString()).trimmed();
    signIn.label = deviceName.isEmpty() ? QStringLiteral("CorvaneVPN app") : deviceName;
    // With a second factor set up, the session waits for it.
    if (!account.mfa.factors.isEmpty()) {
        using Method = Schemas::MfaRequiredResult::MethodsPayloadPayload;
        Schemas::MfaRequiredResult required;
        required.challengeToken = AccountState::newSecret();
        required.expiresAt = account.now().addSecs(secondFactorSeconds);
        // Lists each method once: two passkeys and an authenticator app still give only totp and
        // passkey.
        for (const Schemas::MfaFactor& factor : account.mfa.factors) {
            const Method method =
                factor.kind == Schemas::MfaFactor::KindPayload::totp ? Method::totp : Method::passkey;
            if (!required.methods.contains(method))
                required.methods.append(method);
        }
        if (!account.mfa.recoveryCodes.isEmpty())
            required.methods.append(Method::recoveryCode);
        required.methods.append(Method::emailOtp);
        required.status = Schemas::MfaRequiredResult::StatusPayload::mfaRequired;
        // The parked sign-in holds just its label. Its id is still empty, so startSession() gives
        // it one when verifyMfa finishes.
        account.pendingSignIns.insert(required.challengeToken, {signIn, required.expiresAt});
        return ok<VerifyOtp>({{required}});
    }
    result.session = startSession(account, signIn);
    result.status = Schemas::AuthenticatedResult::StatusPayload::authenticated;
    return ok<VerifyOtp>({{result}});
}

Reply refreshSession(AccountState& account, const Call& call) {
    const auto body = optionalPayload<RefreshSession>(call);
    // Testing body in the loop's condition sends a request without a payload straight to the 401
    // below.
    for (qsizetype i = 0; body && i < account.sessions.size(); ++i) {
        if (account.sessions[i].refreshToken != body->refreshToken)
            continue;
        // A refresh token is good once: the old pair ends as the new one starts.
        return ok<RefreshSession>({startSession(account, account.sessions.takeAt(i))});
    }
    throw Problem(401, QStringLiteral("unauthorized"), QStringLiteral("The session has ended."));
}

Reply logout(AccountState& account, const Call& call) {
    const auto body = optionalPayload<Logout>(call);
    // Either token is enough to end a session, so signing out works with the refresh token alone.
    // When nothing matches, the reply is the same.
    account.sessions.removeIf([&](const SignedInTokens& tokens) {
        return (!call.bearer.isEmpty() && tokens.accessToken == call.bearer) ||
               (body && tokens.refreshToken == body->refreshToken);
    });
    return done<Logout>();
}

// A one-time token that opens the service's web pages signed in.
Reply startWebHandoff(AccountState& account, const Call&) {
    return ok<StartWebHandoff>({{account.now().addSecs(60), AccountState::newSecret()}});
}

} // namespace

void addSignInHandlers(HandlerTable& table, Announce announce) {
    // The lambda holds its own copy of announce, because the parameter ends with this call, and
    // gives requestOtp the two-argument form of the other handlers.
    table.on<RequestOtp>([announce](AccountState& a, const Call& c) { return requestOtp(a, c, announce); });
    table.on<VerifyOtp>(verifyOtp);
    table.on<RefreshSession>(refreshSession);
    table.on<Logout>(logout);
    table.on<StartWebHandoff>(startWebHandoff);
}

} // namespace corvane::development
