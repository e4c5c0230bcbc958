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
#include "API/Schemas/PlanSchemas.h"
#include "API/Schemas/ReferralSchemas.h"
#include "API/Schemas/StatusSchemas.h"
#include "API/Schemas/SubscriptionSchemas.h"
#include "API/Schemas/TeamSchemas.h"
#include "API/Schemas/UserSchemas.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QString>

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
    QList<Schemas::SavedCard> cards;
    QList<Schemas::Invoice> invoices;
    QList<Schemas::InboxNotification> inbox;
    Schemas::ServiceStatus status;
    Schemas::Referral referral;
    QList<Schemas::Plan> plans;
    QList<Schemas::AddonPrice> addons;
    QHash<QString, Schemas::Checkout> checkouts;

    QHash<QString, PendingCode> codes; // by e-mail address, lower case
    QList<SignedInTokens> sessions;

    ServedLocation* location(const QString& code);
    Schemas::Device* device(const QString& id);
};

// The seeded records, filled in by the catalogue (locations, plans, add-ons) and the account seed.
void seedCatalogue(AccountState& state);
void seedAccount(AccountState& state);

} // namespace corvane::development
