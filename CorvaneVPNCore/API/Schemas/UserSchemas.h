/*
 * Models the account record and the partial updates made to it. User and NotificationPreferences
 * hold the full state, while UpdateUserPayload and NotificationPreferencesPatch mirror the
 * changeable part with optionals, so an unset member means "leave as is". Nothing here merges a
 * patch into a User or compares the two. Full and partial types are kept in step by hand, in their
 * members and in their jsonFields() lists. VisibilityNotice is used by TeamInvitation in
 * TeamSchemas.h, which includes this header for it.
 */
#pragma once

// The signed-in user: the account record, its changes, its notification settings, the unread
// count and the visibility notice of a team invitation.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

// A new setting has to be added in four places: as a bool and a key here, and as an optional and a
// key in NotificationPreferencesPatch.
struct NotificationPreferences {
    bool accountPush = false;
    bool announcementsPush = false;
    bool productNews = false;
    bool renewalEmail = false;
    bool renewalPush = false;
    bool renewalWhatsapp = false;
    bool securityEmail = false;
    bool securityPush = false;

    static constexpr auto jsonFields() {
        using S = NotificationPreferences;
        return fieldList(field("accountPush", &S::accountPush),
                         field("announcementsPush", &S::announcementsPush),
                         field("productNews", &S::productNews), field("renewalEmail", &S::renewalEmail),
                         field("renewalPush", &S::renewalPush), field("renewalWhatsapp", &S::renewalWhatsapp),
                         field("securityEmail", &S::securityEmail), field("securityPush", &S::securityPush));
    }
    bool operator==(const NotificationPreferences&) const = default;
};

// Only the settings that change.
struct NotificationPreferencesPatch {
    // To turn off renewal mail alone, set renewalEmail to false and leave the other seven unset;
    // the patch then carries one key. Copying all the values from NotificationPreferences would
    // instead send eight, including settings the user did not touch.
    std::optional<bool> accountPush;
    std::optional<bool> announcementsPush;
    std::optional<bool> productNews;
    std::optional<bool> renewalEmail;
    std::optional<bool> renewalPush;
    std::optional<bool> renewalWhatsapp;
    std::optional<bool> securityEmail;
    std::optional<bool> securityPush;

    static constexpr auto jsonFields() {
        using S = NotificationPreferencesPatch;
        return fieldList(field("accountPush", &S::accountPush),
                         field("announcementsPush", &S::announcementsPush),
                         field("productNews", &S::productNews), field("renewalEmail", &S::renewalEmail),
                         field("renewalPush", &S::renewalPush), field("renewalWhatsapp", &S::renewalWhatsapp),
                         field("securityEmail", &S::securityEmail), field("securityPush", &S::securityPush));
    }
    bool operator==(const NotificationPreferencesPatch&) const = default;
};

struct User {
    enum class PreferredCurrencyPayload { ngn, usd, gbp, eur, ghs, kes, zar };
    friend constexpr auto enumCasesOf(PreferredCurrencyPayload) {
        // The table comes from a helper shared with UpdateUserPayload; the string names the enum
        // it is built for, so it must differ between the two.
        return currencyCases<PreferredCurrencyPayload>("User.PreferredCurrencyPayload");
    }
    enum class StatusPayload { active, suspended, pendingDeletion };
    friend constexpr auto enumCasesOf(StatusPayload) {
        using enum StatusPayload;
        return caseTable<StatusPayload>(
            "User.StatusPayload",
            {{active, "active"}, {suspended, "suspended"}, {pendingDeletion, "pending_deletion"}});
    }

    // Unset and an empty string are different values and compare unequal, so code that shows the
    // name has to handle both.
    std::optional<QString> companyName;
    QString country;
    QDateTime createdAt;
    QString email;
    QString id;
    bool isStaff = false;
    bool mfaEnabled = false;
    bool mfaRequired = false;
    QString name;
    // A nested object under one key, not eight keys at the level of the account.
    NotificationPreferences notifications;
    std::optional<QString> phoneE164;
    // Separate from phoneE164: the struct allows a number without a verification time, so the
    // presence of a number alone does not show that it was verified.
    std::optional<QDateTime> phoneVerifiedAt;
    // Starts as ngn, the enumerator with value 0, until a value is assigned.
    PreferredCurrencyPayload preferredCurrency{};
    QString referralCode;
    StatusPayload status{};
    std::optional<QString> taxId;
    bool trialUsed = false;

    static constexpr auto jsonFields() {
        using S = User;
        return fieldList(field("companyName", &S::companyName), field("country", &S::country),
                         field("createdAt", &S::createdAt), field("email", &S::email), field("id", &S::id),
                         field("isStaff", &S::isStaff), field("mfaEnabled", &S::mfaEnabled),
                         field("mfaRequired", &S::mfaRequired), field("name", &S::name),
                         field("notifications", &S::notifications), field("phoneE164", &S::phoneE164),
                         field("phoneVerifiedAt", &S::phoneVerifiedAt),
                         field("preferredCurrency", &S::preferredCurrency),
                         field("referralCode", &S::referralCode), field("status", &S::status),
                         field("taxId", &S::taxId), field("trialUsed", &S::trialUsed));
    }
    // QDateTime compares moments, so a createdAt of 12:00 UTC equals one of 13:00 at UTC+1.
    bool operator==(const User&) const = default;
};

// Every member is optional: only what changes is written.
struct UpdateUserPayload {
    // A different type from User::PreferredCurrencyPayload, so moving a value across takes a cast.
    // The cast keeps its meaning only while both lists have the same order: kes is 5 in both.
    enum class PreferredCurrencyPayload { ngn, usd, gbp, eur, ghs, kes, zar };
    friend constexpr auto enumCasesOf(PreferredCurrencyPayload) {
        return currencyCases<PreferredCurrencyPayload>("UpdateUserPayload.PreferredCurrencyPayload");
    }

    // An optional has two states here, unset or a string. An empty string therefore counts as a
    // change and is written, unlike an unset member.
    std::optional<QString> companyName;
    std::optional<QString> country;
    std::optional<QString> email;
    std::optional<QString> name;
    // Optional at two levels: unset leaves out the whole object, while a patch with nothing set is
    // still a value and compares unequal to unset.
    std::optional<NotificationPreferencesPatch> notifications;
    std::optional<PreferredCurrencyPayload> preferredCurrency;
    std::optional<QString> taxId;

    static constexpr auto jsonFields() {
        using S = UpdateUserPayload;
        return fieldList(field("companyName", &S::companyName), field("country", &S::country),
                         field("email", &S::email), field("name", &S::name),
                         field("notifications", &S::notifications),
                         field("preferredCurrency", &S::preferredCurrency), field("taxId", &S::taxId));
    }
    bool operator==(const UpdateUserPayload&) const = default;
};

struct UnreadCount {
    qint64 unread = 0;

    static constexpr auto jsonFields() { return fieldList(field("unread", &UnreadCount::unread)); }
    bool operator==(const UnreadCount&) const = default;
};

struct VisibilityNotice {
    QString text;
    // An opaque string: return it as received in AcceptInvitationPayload::noticeVersion, and do
    // not order versions by comparing the text.
    QString version;

    static constexpr auto jsonFields() {
        return fieldList(field("text", &VisibilityNotice::text),
                         field("version", &VisibilityNotice::version));
    }
    bool operator==(const VisibilityNotice&) const = default;
};

using DataUser = Data<User>;
using DataUnreadCount = Data<UnreadCount>;

} // namespace corvane::Components::Schemas
