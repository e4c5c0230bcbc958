/*
 * Request bodies that carry a sign-in proof, and the pair of records that opens a provider sign-in
 * on the web. The web path runs from a start payload with a return address, through a start result
 * with the page to open and a state, to a callback payload that carries a state back. The code and
 * native Apple bodies need no start record from here. The four completing bodies share the same
 * optional client, device name and intent, yet each declares its own enumerations, so their values
 * do not convert into one another.
 */
#pragma once

// The request bodies that complete a sign-in: the e-mail code, Apple (native and web) and Google;
// and the start of a provider sign-in on the web, which answers with the provider's page.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

// Answers the one-time code step. Only the code and the address are plain members; the rest can be
// left unset.
struct VerifyOtpPayload {
    enum class ClientPayload { browser, native };
    friend constexpr auto enumCasesOf(ClientPayload) {
        using enum ClientPayload;
        // The same table is written out in each of the four completing bodies, under a different
        // name. A new kind of client has to be added to all four enumerations and all four tables.
        return caseTable<ClientPayload>("VerifyOtpPayload.ClientPayload",
                                        {{browser, "browser"}, {native, "native"}});
    }
    enum class IntentPayload { signIn, signInOrUp };
    friend constexpr auto enumCasesOf(IntentPayload) {
        using enum IntentPayload;
        // Both intents share a prefix but are separate raw values: signInOrUp is sent as
        // "sign_in_or_up", not as "sign_in" plus a flag.
        return caseTable<IntentPayload>("VerifyOtpPayload.IntentPayload",
                                        {{signIn, "sign_in"}, {signInOrUp, "sign_in_or_up"}});
    }

    // Unset is a third state beside browser and native. Assigning ClientPayload{} is not a way to
    // leave it out, because that gives browser.
    std::optional<ClientPayload> client;
    // Text and not a number, so leading zeros survive: "004217" would shrink to 4217 as an
    // integer.
    QString code;
    std::optional<QString> deviceName;
    QString email;
    std::optional<IntentPayload> intent;

    static constexpr auto jsonFields() {
        using S = VerifyOtpPayload;
        return fieldList(field("client", &S::client), field("code", &S::code),
                         field("deviceName", &S::deviceName), field("email", &S::email),
                         field("intent", &S::intent));
    }
    bool operator==(const VerifyOtpPayload&) const = default;
};

// The Apple body that carries the credentials themselves, whereas AppleWebCallbackPayload carries
// just a state. It needs three texts: the authorization code, the identity token and the nonce.
struct AppleSignInPayload {
    enum class ClientPayload { browser, native };
    friend constexpr auto enumCasesOf(ClientPayload) {
        using enum ClientPayload;
        return caseTable<ClientPayload>("AppleSignInPayload.ClientPayload",
                                        {{browser, "browser"}, {native, "native"}});
    }
    enum class IntentPayload { signIn, signInOrUp };
    friend constexpr auto enumCasesOf(IntentPayload) {
        using enum IntentPayload;
        return caseTable<IntentPayload>("AppleSignInPayload.IntentPayload",
                                        {{signIn, "sign_in"}, {signInOrUp, "sign_in_or_up"}});
    }

    QString authorizationCode;
    std::optional<ClientPayload> client;
    std::optional<QString> deviceName;
    QString identityToken;
    std::optional<IntentPayload> intent;
    // A plain member, so default construction leaves it empty and the compiler does not ask for
    // it; the caller has to fill it along with the two credentials.
    QString nonce;
    // Optional here, while the start payloads below hold the address as a plain member.
    std::optional<QString> redirectUri;

    static constexpr auto jsonFields() {
        using S = AppleSignInPayload;
        return fieldList(field("authorizationCode", &S::authorizationCode), field("client", &S::client),
                         field("deviceName", &S::deviceName), field("identityToken", &S::identityToken),
                         field("intent", &S::intent), field("nonce", &S::nonce),
                         field("redirectUri", &S::redirectUri));
    }
    bool operator==(const AppleSignInPayload&) const = default;
};

// Finishes an Apple sign-in made on the web. It has no member for a code or an identity token, so
// the state is the only thing in it that points to the sign-in.
struct AppleWebCallbackPayload {
    enum class ClientPayload { browser, native };
    friend constexpr auto enumCasesOf(ClientPayload) {
        using enum ClientPayload;
        return caseTable<ClientPayload>("AppleWebCallbackPayload.ClientPayload",
                                        {{browser, "browser"}, {native, "native"}});
    }
    enum class IntentPayload { signIn, signInOrUp };
    friend constexpr auto enumCasesOf(IntentPayload) {
        using enum IntentPayload;
        return caseTable<IntentPayload>("AppleWebCallbackPayload.IntentPayload",
                                        {{signIn, "sign_in"}, {signInOrUp, "sign_in_or_up"}});
    }

    std::optional<ClientPayload> client;
    std::optional<QString> deviceName;
    std::optional<IntentPayload> intent;
    // Has the same name and type as the state in AppleWebStartResult, which a caller keeps from
    // the start step until this one.
    QString state;

    static constexpr auto jsonFields() {
        using S = AppleWebCallbackPayload;
        return fieldList(field("client", &S::client), field("deviceName", &S::deviceName),
                         field("intent", &S::intent), field("state", &S::state));
    }
    bool operator==(const AppleWebCallbackPayload&) const = default;
};

// Finishes a Google sign-in. Unlike the Apple web callback it carries the provider's code next to
// the state, so both have to be taken from the return address.
struct GoogleCallbackPayload {
    enum class ClientPayload { browser, native };
    friend constexpr auto enumCasesOf(ClientPayload) {
        using enum ClientPayload;
        return caseTable<ClientPayload>("GoogleCallbackPayload.ClientPayload",
                                        {{browser, "browser"}, {native, "native"}});
    }
    enum class IntentPayload { signIn, signInOrUp };
    friend constexpr auto enumCasesOf(IntentPayload) {
        using enum IntentPayload;
        return caseTable<IntentPayload>("GoogleCallbackPayload.IntentPayload",
                                        {{signIn, "sign_in"}, {signInOrUp, "sign_in_or_up"}});
    }

    std::optional<ClientPayload> client;
    QString code;
    std::optional<QString> deviceName;
    std::optional<IntentPayload> intent;
    // Counterpart of the state in GoogleStartResult; it is opaque text here and is not parsed.
    QString state;

    static constexpr auto jsonFields() {
        using S = GoogleCallbackPayload;
        return fieldList(field("client", &S::client), field("code", &S::code),
                         field("deviceName", &S::deviceName), field("intent", &S::intent),
                         field("state", &S::state));
    }
    bool operator==(const GoogleCallbackPayload&) const = default;
};

// Starts a provider sign-in on the web; the provider returns to the given address.
struct AppleWebStartPayload {
    QString redirectUri;

    static constexpr auto jsonFields() {
        return fieldList(field("redirectUri", &AppleWebStartPayload::redirectUri));
    }
    bool operator==(const AppleWebStartPayload&) const = default;
};

// Same shape as AppleWebStartPayload but a type of its own, so a body meant for one provider
// cannot be passed where the other is expected.
struct GoogleStartPayload {
    QString redirectUri;

    static constexpr auto jsonFields() {
        return fieldList(field("redirectUri", &GoogleStartPayload::redirectUri));
    }
    bool operator==(const GoogleStartPayload&) const = default;
};

// The provider's sign-in page and the state that ties its return to this sign-in. The address
// stays text: whether it can be opened is the caller's check.
struct AppleWebStartResult {
    QString authorizationUrl;
    // Has to outlive the visit to the provider's page, because the callback payload needs it
    // afterwards.
    QString state;

    static constexpr auto jsonFields() {
        return fieldList(field("authorizationUrl", &AppleWebStartResult::authorizationUrl),
                         field("state", &AppleWebStartResult::state));
    }
    bool operator==(const AppleWebStartResult&) const = default;
};

// Mirrors AppleWebStartResult, with its address likewise kept as unparsed text. The separate type
// keeps DataGoogleStartResult and DataAppleWebStartResult apart.
struct GoogleStartResult {
    QString authorizationUrl;
    QString state;

    static constexpr auto jsonFields() {
        return fieldList(field("authorizationUrl", &GoogleStartResult::authorizationUrl),
                         field("state", &GoogleStartResult::state));
    }
    bool operator==(const GoogleStartResult&) const = default;
};

using DataAppleWebStartResult = Data<AppleWebStartResult>;
using DataGoogleStartResult = Data<GoogleStartResult>;

} // namespace corvane::Components::Schemas
