/*
 * Translates between the service's WebAuthn JSON and the byte-based types of the passkey prompt.
 * Incoming options are decoded into small private structs, and their base64url strings then become
 * bytes. Outgoing credentials take the opposite path, from bytes to text to a JSON object that
 * becomes the request's open payload. A challenge or user id that doesn't decode throws, while a
 * bad entry in the list of allowed credentials is only left out.
 */
#include "Facade/Conversion/PasskeyFormats.h"

#include "Problems/APIProblem.h"

#include <QJsonArray>

namespace corvane::passkey {

using coding::field;
using coding::fieldList;

namespace {

// The parts of the service's options that the prompt needs; other keys are ignored.
struct AssertionOptions {
    struct Credential {
        QString id;
        static constexpr auto jsonFields() { return fieldList(field("id", &Credential::id)); }
    };
    struct PublicKey {
        // The one optional key here: without it the request is still valid and its list of allowed
        // credentials is empty.
        std::optional<QList<Credential>> allowCredentials;
        QString challenge;
        QString rpId;
        static constexpr auto jsonFields() {
            return fieldList(field("allowCredentials", &PublicKey::allowCredentials),
                             field("challenge", &PublicKey::challenge), field("rpId", &PublicKey::rpId));
        }
    };
    PublicKey publicKey;
    static constexpr auto jsonFields() { return fieldList(field("publicKey", &AssertionOptions::publicKey)); }
};

// The options for creating a passkey. The relying party is a nested object here, where an
// assertion has a flat rpId.
struct RegistrationOptions {
    struct RelyingParty {
        QString id;
        static constexpr auto jsonFields() { return fieldList(field("id", &RelyingParty::id)); }
    };
    struct User {
        QString id;
        QString name;
        static constexpr auto jsonFields() {
            return fieldList(field("id", &User::id), field("name", &User::name));
        }
    };
    struct PublicKey {
        QString challenge;
        RelyingParty rp;
        User user;
        static constexpr auto jsonFields() {
            return fieldList(field("challenge", &PublicKey::challenge), field("rp", &PublicKey::rp),
                             field("user", &PublicKey::user));
        }
    };
    PublicKey publicKey;
    static constexpr auto jsonFields() {
        return fieldList(field("publicKey", &RegistrationOptions::publicKey));
    }
};

// Written out and read back, so the options are read exactly as any answer is.
template <typename Options> Options readOptions(const QJsonObject& data) {
    return coding::decodeJsonBytes<Options>(coding::serializeJson(data));
}

// For values the prompt can't do without: text that isn't base64 becomes a thrown problem, so
// callers get plain bytes and need no check of their own.
QByteArray requiredBytes(QStringView text) {
    std::optional<QByteArray> bytes = bytesFromBase64URL(text);
    if (!bytes)
        throw APIProblem(QStringLiteral("unexpected_response"),
                         QStringLiteral("The passkey request was malformed"), 500);
    return std::move(*bytes);
}

// Through the serializer and back, as the request body's open object.
Components::Schemas::JsonObjectPayload openObject(const QJsonObject& object) {
    return coding::decodeJsonBytes<Components::Schemas::JsonObjectPayload>(coding::serializeJson(object));
}

} // namespace

QString base64URL(const QByteArray& bytes) {
    // For example, the bytes FB FF give "-_8", where standard base64 would give "+/8=".
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Brings both alphabets and both padding styles to standard padded base64 first, so that a single
// strict decode covers them all. Empty text gives empty bytes, not an absent value.
std::optional<QByteArray> bytesFromBase64URL(QStringView text) {
    QString standard = text.toString();
    standard.replace(QLatin1Char('-'), QLatin1Char('+')).replace(QLatin1Char('_'), QLatin1Char('/'));
    // Pads to a multiple of four: 6 characters get two signs, 7 get one. The outer modulo turns
    // the 4 that a length of 8 would yield into 0, so text that is already padded stays as it is.
    standard.append(QString((4 - standard.size() % 4) % 4, QLatin1Char('=')));
    // This has to come before toLatin1, whose result is undefined for characters outside Latin-1.
    for (QChar c : std::as_const(standard))
        if (c.unicode() > 0x7f)
            return std::nullopt;
    // Without the abort option Qt would skip invalid characters and return whatever the rest
    // decodes to.
    QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(standard.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(result.decoded);
}

PasskeyRequest assertionRequest(const QJsonObject& options) {
    const AssertionOptions read = readOptions<AssertionOptions>(options);
    PasskeyRequest request{read.publicKey.rpId, requiredBytes(read.publicKey.challenge), {}};
    // value_or returns a temporary list, which the range-for keeps alive for the whole loop. An id
    // that doesn't decode is passed over, and the others keep their order.
    for (const AssertionOptions::Credential& credential :
         read.publicKey.allowCredentials.value_or(QList<AssertionOptions::Credential>{}))
        if (std::optional<QByteArray> id = bytesFromBase64URL(credential.id))
            request.allowedCredentialIDs.append(std::move(*id));
    return request;
}

PasskeyRegistrationRequest registrationRequest(const QJsonObject& options) {
    const RegistrationOptions read = readOptions<RegistrationOptions>(options);
    QByteArray challenge = requiredBytes(read.publicKey.challenge);
    // The user id is base64url text like the challenge, whereas the name is plain text and is
    // passed on unchanged.
    QByteArray userID = requiredBytes(read.publicKey.user.id);
    return {read.publicKey.rp.id, std::move(challenge), std::move(userID), read.publicKey.user.name};
}

CredentialJSON assertionJSON(const PasskeyAssertion& assertion) {
    // JSON can't carry raw bytes, so the same text serves as id, as rawId and as the credentialID
    // of the result.
    const QString id = base64URL(assertion.credentialID);
    QJsonObject response{{QStringLiteral("clientDataJSON"), base64URL(assertion.clientDataJSON)},
                         {QStringLiteral("authenticatorData"), base64URL(assertion.authenticatorData)},
                         {QStringLiteral("signature"), base64URL(assertion.signature)}};
    // Without a user handle the key is left out altogether, not sent as null or as empty text.
    if (assertion.userHandle)
        response.insert(QStringLiteral("userHandle"), base64URL(*assertion.userHandle));
    const QJsonObject object{{QStringLiteral("id"), id},
                             {QStringLiteral("rawId"), id},
                             {QStringLiteral("type"), QStringLiteral("public-key")},
                             {QStringLiteral("response"), response},
                             {QStringLiteral("clientExtensionResults"), QJsonObject()}};
    return {id, openObject(object)};
}

// Builds the same envelope as assertionJSON, but the response carries the attestation object and
// the transports in place of a signature, and the attachment is named beside it.
CredentialJSON registrationJSON(const PasskeyRegistration& registration) {
    const QString id = base64URL(registration.credentialID);
    const QJsonObject response{
        {QStringLiteral("clientDataJSON"), base64URL(registration.clientDataJSON)},
        {QStringLiteral("attestationObject"), base64URL(registration.attestationObject)},
        {QStringLiteral("transports"), QJsonArray::fromStringList(registration.transports)}};
    const QJsonObject object{{QStringLiteral("id"), id},
                             {QStringLiteral("rawId"), id},
                             {QStringLiteral("type"), QStringLiteral("public-key")},
                             {QStringLiteral("authenticatorAttachment"), rawValue(registration.attachment)},
                             {QStringLiteral("response"), response},
                             {QStringLiteral("clientExtensionResults"), QJsonObject()}};
    return {id, openObject(object)};
}

} // namespace corvane::passkey
