// The second factors: the overview, an authenticator app's enrolment checked against real
// time-based codes, passkeys as far as a service without an authenticator can check them (the
// ceremony's challenge and a known credential; signatures are not checked), removing a factor,
// the recovery codes, and checking a factor to finish a sign-in or to step up.

#include "Handlers/HandlerTable.h"
#include "Handlers/SessionStart.h"

#include <sodium.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QUrl>

namespace corvane::development {

namespace {

using namespace Operations;

// Keeps an account's factor list, the secrets behind the factors and the recovery codes in step,
// and decides when a factor counts as proof. Enrolling takes two calls: the first leaves a pending
// secret or a challenge in account.mfa, and the second checks the answer against it before enrol()
// appends the factor and the caller files its secret or credential under the new factor id. Proof
// goes through verifyMfa, which lets confirms() judge the chosen method and then either grants a
// step-up or turns the pending sign-in into a session with startSession(). Requests are refused by
// throwing a Problem.
constexpr qint64 totpStepSeconds = 30;
constexpr int recoveryCodeCount = 10;

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    return bytes;
}

// Collects bits in a buffer and emits a letter for every five, without "=" padding. The byte 0xFF
// gives 31 for its first five bits, then the remaining 111 is shifted to 11100, which is 28, so
// the result is "74".
QString base32(const QByteArray& bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QString out;
    quint32 buffer = 0;
    int bits = 0;
    for (const char byte : bytes) {
        // Older bits fall off the top of the 32-bit buffer harmlessly: at most 4 bits are left
        // over from before, so only the low 12 still matter.
        buffer = (buffer << 8) | quint8(byte);
        bits += 8;
        while (bits >= 5) {
            out.append(QLatin1Char(alphabet[(buffer >> (bits - 5)) & 31]));
            bits -= 5;
        }
    }
    if (bits > 0)
        out.append(QLatin1Char(alphabet[(buffer << (5 - bits)) & 31]));
    return out;
}

// The six-digit code of a time step (HOTP over HMAC-SHA1).
QString totpCode(const QByteArray& secret, qint64 step) {
    // The step goes in as eight bytes, most significant first, so the loop fills them from the
    // end: step 1 gives seven zero bytes and then 1.
    QByteArray counter(8, '\0');
    for (int i = 7; i >= 0; --i, step >>= 8)
        counter[i] = char(step & 0xff);
    const QByteArray mac = QMessageAuthenticationCode::hash(counter, secret, QCryptographicHash::Sha1);
    // The low four bits of the last byte choose where to read, from 0 to 15. The four bytes read
    // therefore end at index 18 at most, inside SHA-1's 20.
    const int offset = mac.back() & 0x0f;
    // Each byte goes through quint8 because a signed char would spread its sign over the higher
    // bits. The 0x7f mask drops the top bit, so the value stays below 2^31.
    const quint32 value = (quint32(quint8(mac[offset]) & 0x7f) << 24) |
                          (quint32(quint8(mac[offset + 1])) << 16) | (quint32(quint8(mac[offset + 2])) << 8) |
                          quint32(quint8(mac[offset + 3]));
    // Padding keeps leading zeros: a value of 5000084 leaves 84 and becomes "000084".
    return QStringLiteral("%1").arg(value % 1000000, 6, 10, QLatin1Char('0'));
}

// A code of the current step or its neighbours, for clocks a little apart.
bool acceptsTotp(const QByteArray& secret, const QString& code, const QDateTime& now) {
    // Whole division numbers the 30-second steps. At second 59 the step is 1, so the codes of
    // steps 0, 1 and 2 are accepted.
    const qint64 step = now.toSecsSinceEpoch() / totpStepSeconds;
    for (qint64 drift = -1; drift <= 1; ++drift)
        if (totpCode(secret, step + drift) == code.trimmed())
            return true;
    return false;
}

// Unpadded, URL-safe base64 is also how a browser writes the challenge into its client data, so
// answersChallenge() can compare the two as plain strings.
QString base64URL(const QByteArray& bytes) {
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Replaces the whole stored list, so codes handed out earlier stop working at once.
Schemas::RecoveryCodes newRecoveryCodes(AccountState& account) {
    Schemas::RecoveryCodes codes;
    codes.generatedAt = account.now();
    for (int i = 0; i < recoveryCodeCount; ++i) {
        // Five random bytes make ten lower-case hex digits, split in the middle as in
        // "a1b2c-3d4e5". confirms() relies on the lower case when it compares.
        const QString hex = QString::fromLatin1(randomBytes(5).toHex());
        codes.codes.append(hex.left(5) + QLatin1Char('-') + hex.mid(5));
    }
    account.mfa.recoveryCodes = codes.codes;
    return codes;
}

// A new factor, with the first recovery codes when it is the account's first.
Schemas::EnrolmentResult enrol(AccountState& account, Schemas::MfaFactor::KindPayload kind,
                               const QString& label) {
    Schemas::EnrolmentResult result;
    result.factor.createdAt = account.now();
    result.factor.id = account.newId(QStringLiteral("mfa"));
    result.factor.kind = kind;
    result.factor.label = label;
    // This test has to come before the append below, or the list would not be empty for the first
    // factor and no recovery codes would be made.
    if (account.mfa.factors.isEmpty())
        result.recoveryCodes = newRecoveryCodes(account);
    account.mfa.factors.append(result.factor);
    account.user.mfaEnabled = true;
    return result;
}

Problem invalid(const QString& title) {
    return Problem(400, QStringLiteral("validation_error"), title);
}

Reply getMfa(AccountState& account, const Call&) {
    Schemas::MfaOverview overview;
    // Read from the factor list itself; enrol() and removeMfaFactor() keep user.mfaEnabled in line
    // with it.
    overview.enabled = !account.mfa.factors.isEmpty();
    overview.factors = account.mfa.factors;
    overview.recoveryCodesRemaining = account.mfa.recoveryCodes.size();
    return ok<GetMfa>({overview});
}

bool hasAuthenticatorApp(const AccountState& account) {
    return std::any_of(
        account.mfa.factors.cbegin(), account.mfa.factors.cend(),
        [](const Schemas::MfaFactor& f) { return f.kind == Schemas::MfaFactor::KindPayload::totp; });
}

Reply startTotpEnrolment(AccountState& account, const Call&) {
    if (hasAuthenticatorApp(account))
        throw Problem(409, QStringLiteral("conflict"),
                      QStringLiteral("An authenticator app is already set up."));
    // 20 bytes are 160 bits, which base32 turns into exactly 32 letters with none left over.
    const QByteArray secret = randomBytes(20);
    Schemas::TotpEnrolment enrolment;
    enrolment.enrolmentId = account.newId(QStringLiteral("enr"));
    enrolment.secret = base32(secret);
    enrolment.otpauthUrl =
        QStringLiteral("otpauth://totp/CorvaneVPN:%1?secret=%2&issuer=CorvaneVPN")
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(account.user.email)), enrolment.secret);
    // The raw bytes are kept, not the base32 text, because totpCode() uses them as the HMAC key.
    // The factor does not exist until confirmTotpEnrolment has seen a matching code.
    account.mfa.pendingTotp.insert(enrolment.enrolmentId, secret);
    return ok<StartTotpEnrolment>({enrolment});
}

Reply confirmTotpEnrolment(AccountState& account, const Call& call) {
    const auto body = payload<ConfirmTotpEnrolment>(call);
    const auto pending = account.mfa.pendingTotp.constFind(body.enrolmentId);
    if (pending == account.mfa.pendingTotp.constEnd())
        throw invalid(QStringLiteral("The enrolment was not started or has ended."));
    // Checked again because two enrolments can be started before either is confirmed; the second
    // one to finish is refused here.
    if (hasAuthenticatorApp(account))
        throw Problem(409, QStringLiteral("conflict"),
                      QStringLiteral("An authenticator app is already set up."));
    // A wrong code throws before the pending entry is removed, so the person can try again with
    // the same enrolment.
    if (!acceptsTotp(*pending, body.code, account.now()))
        throw Problem(400, QStringLiteral("invalid_code"), QStringLiteral("That code is not right."));
    // Copied first, because removing the entry ends the iterator that points to the secret.
    const QByteArray secret = *pending;
    account.mfa.pendingTotp.remove(body.enrolmentId);
    const QString label =
        body.label.trimmed().isEmpty() ? QStringLiteral("Authenticator app") : body.label.trimmed();
    const Schemas::EnrolmentResult result = enrol(account, Schemas::MfaFactor::KindPayload::totp, label);
    // Filed under the factor's id so that confirms() can find the secret and removeMfaFactor() can
    // drop it with the factor.
    account.mfa.totpSecrets.insert(result.factor.id, secret);
    return ok<ConfirmTotpEnrolment>({result});
}

Reply beginPasskeyRegistration(AccountState& account, const Call&) {
    // One registration challenge is held per account, so beginning again makes the answer to an
    // earlier one invalid.
    account.mfa.passkeyChallenge = base64URL(randomBytes(32));
    const QJsonObject publicKey{
        {QStringLiteral("challenge"), account.mfa.passkeyChallenge},
        {QStringLiteral("rp"), QJsonObject{{QStringLiteral("id"), QStringLiteral("localhost")},
                                           {QStringLiteral("name"), QStringLiteral("CorvaneVPN")}}},
        {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), base64URL(account.user.id.toUtf8())},
                                             {QStringLiteral("name"), account.user.email},
                                             {QStringLiteral("displayName"), account.user.name}}},
        {QStringLiteral("pubKeyCredParams"),
         QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("public-key")},
                                {QStringLiteral("alg"), -7}}}},
        {QStringLiteral("attestation"), QStringLiteral("none")},
        {QStringLiteral("timeout"), 60000}};
    return ok<BeginPasskeyRegistration>({{QJsonObject{{QStringLiteral("publicKey"), publicKey}}}});
}

// The client data a passkey signed, when it names the open ceremony of the kind.
bool answersChallenge(const std::optional<Schemas::JsonObjectPayload>& credential, const QString& type,
                      const QString& challenge) {
    // An empty challenge means that no ceremony is open. Without this test, client data lacking a
    // challenge would read as an empty string and match it.
    if (!credential || challenge.isEmpty())
        return false;
    const QJsonObject response =
        credential->additionalProperties.value(QStringLiteral("response")).toObject();
    // Text that is not valid JSON yields an empty object, whose missing type then fails the
    // comparison below.
    const QJsonObject clientData =
        QJsonDocument::fromJson(
            QByteArray::fromBase64(response.value(QStringLiteral("clientDataJSON")).toString().toLatin1(),
                                   QByteArray::Base64UrlEncoding))
            .object();
    return clientData.value(QStringLiteral("type")).toString() == type &&
           clientData.value(QStringLiteral("challenge")).toString() == challenge;
}

// The client data of a registration names the open ceremony's challenge; the attestation itself
// can't be checked without an authenticator's trust roots, so it is taken as sent.
Reply registerPasskey(AccountState& account, const Call& call) {
    const auto body = payload<RegisterPasskey>(call);
    if (body.label.trimmed().isEmpty())
        throw invalid(QStringLiteral("Enter a name for the passkey."));
    if (body.credentialId.isEmpty() || !body.attestation)
        throw invalid(QStringLiteral("The passkey's registration is missing."));
    if (!answersChallenge(body.attestation, QStringLiteral("webauthn.create"), account.mfa.passkeyChallenge))
        throw invalid(QStringLiteral("The passkey's registration does not answer this request."));
    // The credentials are stored by factor id, so finding a duplicate means going through the
    // values.
    for (const QString& credential : std::as_const(account.mfa.passkeyCredentials))
        if (credential == body.credentialId)
            throw Problem(409, QStringLiteral("conflict"),
                          QStringLiteral("That passkey is already registered."));
    // Cleared once the answer is accepted, so the same registration can't be sent twice. The
    // refusals above leave the challenge open.
    account.mfa.passkeyChallenge.clear();
    const Schemas::EnrolmentResult result =
        enrol(account, Schemas::MfaFactor::KindPayload::passkey, body.label.trimmed());
    account.mfa.passkeyCredentials.insert(result.factor.id, body.credentialId);
    return ok<RegisterPasskey>({result});
}

Reply removeMfaFactor(AccountState& account, const Call& call) {
    const QString id = call.pathParameters.value(0);
    // removeIf returns how many factors it took out, so 0 means the id is unknown.
    if (account.mfa.factors.removeIf([&](const Schemas::MfaFactor& f) { return f.id == id; }) == 0)
        throw notFound(QStringLiteral("The factor"));
    // Both removals run whatever the factor's kind, since removing an absent key changes nothing.
    account.mfa.totpSecrets.remove(id);
    account.mfa.passkeyCredentials.remove(id);
    // Without a factor there is nothing for recovery codes to stand in for.
    if (account.mfa.factors.isEmpty()) {
        // With the list empty again, the next factor enrolled counts as the first and brings new
        // recovery codes.
        account.mfa.recoveryCodes.clear();
        account.user.mfaEnabled = false;
    }
    return done<RemoveMfaFactor>();
}

Reply regenerateRecoveryCodes(AccountState& account, const Call&) {
    if (account.mfa.factors.isEmpty())
        throw Problem(409, QStringLiteral("conflict"), QStringLiteral("Set up a second factor first."));
    return ok<RegenerateRecoveryCodes>({newRecoveryCodes(account)});
}

constexpr qint64 stepUpSeconds = 300;

Reply beginPasskeyAssertion(AccountState& account, const Call& call) {
    const auto body = payload<BeginPasskeyAssertion>(call);
    // A person midway through signing in has no session yet, so an open challenge token is
    // accepted in place of one.
    const bool forSignIn = body.challengeToken && account.pendingSignIns.contains(*body.challengeToken);
    if (!forSignIn && !account.sessionOf(call.bearer))
        throw Problem(400, QStringLiteral("validation_error"),
                      QStringLiteral("There is no sign-in to confirm."));
    if (account.mfa.passkeyCredentials.isEmpty())
        throw Problem(409, QStringLiteral("conflict"), QStringLiteral("No passkey is registered."));
    // Kept apart from the registration challenge, so that beginning one ceremony does not cancel
    // the other.
    account.mfa.assertionChallenge = base64URL(randomBytes(32));
    QJsonArray allowed;
    for (const QString& credential : std::as_const(account.mfa.passkeyCredentials))
        allowed.append(QJsonObject{{QStringLiteral("id"), credential},
                                   {QStringLiteral("type"), QStringLiteral("public-key")}});
    const QJsonObject publicKey{{QStringLiteral("challenge"), account.mfa.assertionChallenge},
                                {QStringLiteral("rpId"), QStringLiteral("localhost")},
                                {QStringLiteral("allowCredentials"), allowed},
                                {QStringLiteral("userVerification"), QStringLiteral("preferred")},
                                {QStringLiteral("timeout"), 60000}};
    return ok<BeginPasskeyAssertion>({{QJsonObject{{QStringLiteral("publicKey"), publicKey}}}});
}

// Whether the factor the payload names confirms the person; a recovery code or an e-mail code is
// used up by it.
bool confirms(AccountState& account, const Schemas::MfaVerifyPayload& body) {
    using Method = Schemas::MfaVerifyPayload::MethodPayload;
    const QString code = body.code.value_or(QString()).trimmed();
    switch (body.method) {
    case Method::totp:
        // Without an authenticator app there are no secrets to go through, and the answer is
        // false.
        return std::any_of(
            account.mfa.totpSecrets.cbegin(), account.mfa.totpSecrets.cend(),
            [&](const QByteArray& secret) { return acceptsTotp(secret, code, account.now()); });
    case Method::recoveryCode:
        // removeAll both looks for the code and uses it up. Lower-casing lets "A1B2C-3D4E5" match
        // the stored "a1b2c-3d4e5", but the dash has to be there.
        return !code.isEmpty() && account.mfa.recoveryCodes.removeAll(code.toLower()) > 0;
    case Method::emailOtp: {
        // The same entry that requestOtp stores for a sign-in, under the lower-cased address; no
        // separate kind of code exists for this method.
        const QString key = account.user.email.toLower();
        const auto pending = account.codes.constFind(key);
        // A code whose expiry equals the present moment already counts as expired.
        if (pending == account.codes.constEnd() || pending->code != code ||
            pending->expiresAt <= account.now())
            return false;
        account.codes.remove(key);
        return true;
    }
    case Method::passkey: {
        const bool known =
            body.credentialId &&
            std::any_of(account.mfa.passkeyCredentials.cbegin(), account.mfa.passkeyCredentials.cend(),
                        [&](const QString& c) { return c == *body.credentialId; });
        // The credential has to be registered here and the client data has to answer the open
        // assertion. A failure leaves the challenge in place for another try.
        if (!known ||
            !answersChallenge(body.assertion, QStringLiteral("webauthn.get"), account.mfa.assertionChallenge))
            return false;
        // Clearing the challenge means one assertion confirms the person once.
        account.mfa.assertionChallenge.clear();
        return true;
    }
    }
    return false;
}

Reply verifyMfa(AccountState& account, const Call& call) {
    const auto body = payload<VerifyMfa>(call);
    const bool stepUp = body.purpose == Schemas::MfaVerifyPayload::PurposePayload::stepUp;
    // Filled only on the sign-in path, which is the only one that reads it below.
    std::optional<PendingSignIn> pending;
    if (stepUp) {
        if (!account.sessionOf(call.bearer))
            throw Problem(401, QStringLiteral("unauthorized"), QStringLiteral("Sign in first."));
    } else {
        const QString token = body.challengeToken.value_or(QString());
        const auto found = account.pendingSignIns.constFind(token);
        if (found == account.pendingSignIns.constEnd() || found->expiresAt <= account.now()) {
            // Drops a sign-in that has run out of time; for an unknown token this does nothing.
            account.pendingSignIns.remove(token);
            throw Problem(401, QStringLiteral("unauthorized"),
                          QStringLiteral("The sign-in has ended; start again."));
        }
        // A copy, because the entry is removed before its signIn is passed to startSession().
        pending = *found;
    }
    // Thrown while the pending sign-in is still stored, so the same challenge token can be tried
    // again until it expires.
    if (!confirms(account, body))
        throw Problem(400, QStringLiteral("invalid_code"), QStringLiteral("That code is not right."));

    if (stepUp) {
        Schemas::StepUpGranted granted{Schemas::StepUpGranted::StatusPayload::stepUpGranted,
                                       account.now().addSecs(stepUpSeconds)};
        return ok<VerifyMfa>({{granted}});
    }
    // Removed once the factor is confirmed, so one challenge token starts one session.
    account.pendingSignIns.remove(*body.challengeToken);
    Schemas::SignInCompleted completed;
    completed.session = startSession(account, pending->signIn);
    completed.status = Schemas::SignInCompleted::StatusPayload::authenticated;
    return ok<VerifyMfa>({{completed}});
}

} // namespace

void addMfaHandlers(HandlerTable& table) {
    table.on<GetMfa>(getMfa);
    table.on<StartTotpEnrolment>(startTotpEnrolment);
    table.on<ConfirmTotpEnrolment>(confirmTotpEnrolment);
    table.on<BeginPasskeyRegistration>(beginPasskeyRegistration);
    table.on<RegisterPasskey>(registerPasskey);
    table.on<RemoveMfaFactor>(removeMfaFactor);
    table.on<RegenerateRecoveryCodes>(regenerateRecoveryCodes);
    table.on<BeginPasskeyAssertion>(beginPasskeyAssertion);
    table.on<VerifyMfa>(verifyMfa);
}

} // namespace corvane::development
