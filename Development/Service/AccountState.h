#pragma once

// The one account the development service holds, in memory, with every record the application
// reads and writes. Records are the API's own schema types.

#include "API/Schemas/AccessSchemas.h"
#include "API/Schemas/CheckoutSchemas.h"
#include "API/Schemas/DedicatedIpSchemas.h"
#include "API/Schemas/DeviceSchemas.h"
#include "API/Schemas/InvoiceSchemas.h"
#include "API/Schemas/LocationSchemas.h"
#include "API/Schemas/NotificationSchemas.h"
#include "API/Schemas/PhoneSchemas.h"
#include "API/Schemas/PlanSchemas.h"
#include "API/Schemas/ReferralSchemas.h"
#include "API/Schemas/SessionSchemas.h"
#include "API/Schemas/StatusSchemas.h"
#include "API/Schemas/SubscriptionSchemas.h"
#include "API/Schemas/TeamSchemas.h"
#include "API/Schemas/ThreatSchemas.h"
#include "API/Schemas/TwoFactorSchemas.h"
#include "API/Schemas/UserSchemas.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace corvane::development {

namespace Schemas = Components::Schemas;

// A location as served, with what only the service knows of it.
struct ServedLocation {
    Schemas::Location location;
    std::chrono::milliseconds probeDelay{0};
    QString serverPublicKey; // Base64 of the WireGuard key of the location's server
    QString exitIp;
};

struct PendingCode {
    QString code;
    QDateTime expiresAt;
};

struct SignedInTokens {
    QString accessToken;
    QString refreshToken;
    QDateTime accessExpiresAt;
    // The sign-in as the account's session list shows it; a device's configuration token has no id
    // and is not listed.
    QString id;
    QString label;
    bool inBrowser = false;
    QDateTime createdAt;
    QDateTime lastActiveAt;
};

// The second factors: the factors themselves with what checks them, the unused recovery codes,
// and the enrolments and passkey ceremonies started but not finished.
struct SecondFactors {
    QList<Schemas::MfaFactor> factors;
    QHash<QString, QByteArray> totpSecrets;     // by factor
    QHash<QString, QByteArray> pendingTotp;     // by enrolment
    QHash<QString, QString> passkeyCredentials; // credential id, by factor
    QString passkeyChallenge;                   // URL-safe Base64, empty when none is open
    QString assertionChallenge;                 // of the open passkey check, likewise
    QStringList recoveryCodes;
};

// A sign-in that waits for its second factor.
struct PendingSignIn {
    SignedInTokens signIn; // what the session will carry
    QDateTime expiresAt;
};

struct AccountState {
    explicit AccountState(quint32 seed);

    QDateTime now() const { return QDateTime::currentDateTimeUtc(); }
    // "<prefix>_<n>", unique within this run.
    QString newId(const QString& prefix);
    // A secret of 32 random bytes as URL-safe Base64, from the system's secure source.
    static QString newSecret();

    QRandomGenerator random;
    qint64 nextId = 1;
    // How long a session's access token is good for (tests shorten it to see it expire).
    qint64 accessLifetimeSeconds = 900;

    Schemas::User user;
    std::optional<Schemas::Subscription> subscription;
    Schemas::FreeAllowance allowance;
    QList<Schemas::Device> devices;
    qint64 deviceLimit = 5;
    QList<ServedLocation> locations;
    QList<Schemas::DedicatedIp> dedicatedIps;
    QList<Schemas::Team> teams;
    QHash<QString, QList<Schemas::TeamMember>> members; // by team
    QList<Schemas::TeamInvitation> invitations;
    std::optional<Schemas::Subscription> teamsSubscription; // the Teams plan the person pays for
    qint64 seatsAtRenewal = 0;
    QList<Schemas::SavedCard> cards;
    QList<Schemas::Invoice> invoices;
    QList<Schemas::InboxNotification> inbox;
    QList<Schemas::PushInstallation> pushInstallations;
    QHash<QString, QString> pushSessions; // the session that registered it, by installation
    Schemas::ServiceStatus status;
    Schemas::Referral referral;
    bool referralClaimed = false; // a code is claimed once per account
    QList<Schemas::Plan> plans;
    QList<Schemas::AddonPrice> addons;
    QHash<QString, Schemas::Checkout> checkouts;
    std::optional<Schemas::DataExport> dataExport; // the latest one asked for
    QList<Schemas::ThreatReportPayload> threatReports;

    QHash<QString, PendingCode> codes; // by e-mail address, lower case
    QList<SignedInTokens> sessions;
    SecondFactors mfa;
    QHash<QString, PendingSignIn> pendingSignIns; // by challenge token

    // What one of the add-on brings (devices, gigabytes) as the catalogue sells it, else `fallback`.
    qint64 addonUnits(Schemas::AddonPrice::CodePayload code, qint64 fallback) const;
    // The devices the bought packs of "extra_devices" add to the plan's.
    qint64 addonDevices() const;
    // The devices the account may register: the plan's and the bought ones.
    qint64 deviceAllowance() const;

    ServedLocation* location(const QString& code);
    Schemas::Device* device(const QString& id);
    // The listed sign-in whose access token this is, or null.
    const SignedInTokens* sessionOf(const QString& accessToken) const;
};

// The seeded records, filled in by the catalogue (locations, plans, add-ons) and the account seed.
void seedCatalogue(AccountState& state);
void seedAccount(AccountState& state);

} // namespace corvane::development
