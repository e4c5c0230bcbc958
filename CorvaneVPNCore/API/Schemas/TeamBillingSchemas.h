#pragma once

// Teams and what they are billed: the billing of the person's Teams plan and its seats at
// renewal, the changes to a team and to one of its members, and the settings of payment outside
// the application.

#include "API/Schemas/Envelopes.h"
#include "API/Schemas/SubscriptionSchemas.h"

namespace corvane::Components::Schemas {

struct TeamsBilling {
    qint64 heldIps = 0;
    qint64 ipGraceDays = 0;
    qint64 paidSeats = 0;
    qint64 seatsAtRenewal = 0;
    qint64 seatsUsed = 0;
    std::optional<Subscription> subscription;
    qint64 teamCount = 0;

    static constexpr auto jsonFields() {
        using S = TeamsBilling;
        return fieldList(field("heldIps", &S::heldIps), field("ipGraceDays", &S::ipGraceDays),
                         field("paidSeats", &S::paidSeats), field("seatsAtRenewal", &S::seatsAtRenewal),
                         field("seatsUsed", &S::seatsUsed), field("subscription", &S::subscription),
                         field("teamCount", &S::teamCount));
    }
    bool operator==(const TeamsBilling&) const = default;
};

// The seats to bill at the next renewal; always written, zero included.
struct UpdateTeamsBillingPayload {
    qint64 seatsAtRenewal = 0;

    static constexpr auto jsonFields() {
        return fieldList(field("seatsAtRenewal", &UpdateTeamsBillingPayload::seatsAtRenewal));
    }
    bool operator==(const UpdateTeamsBillingPayload&) const = default;
};

// Every member is optional: only what changes is written.
struct UpdateTeamPayload {
    enum class MinPhishingProtectionPayload { off, standard, strict };
    friend constexpr auto enumCasesOf(MinPhishingProtectionPayload) {
        using enum MinPhishingProtectionPayload;
        return caseTable<MinPhishingProtectionPayload>(
            "UpdateTeamPayload.MinPhishingProtectionPayload",
            {{off, "off"}, {standard, "standard"}, {strict, "strict"}});
    }

    std::optional<bool> allowPhishingPause;
    std::optional<qint64> defaultDeviceLimit;
    std::optional<MinPhishingProtectionPayload> minPhishingProtection;
    std::optional<QString> name;

    static constexpr auto jsonFields() {
        using S = UpdateTeamPayload;
        return fieldList(field("allowPhishingPause", &S::allowPhishingPause),
                         field("defaultDeviceLimit", &S::defaultDeviceLimit),
                         field("minPhishingProtection", &S::minPhishingProtection), field("name", &S::name));
    }
    bool operator==(const UpdateTeamPayload&) const = default;
};

// Every member is optional: only what changes is written.
struct UpdateMemberPayload {
    enum class RolePayload { owner, admin, member };
    friend constexpr auto enumCasesOf(RolePayload) {
        return teamRoleCases<RolePayload>("UpdateMemberPayload.RolePayload");
    }

    std::optional<qint64> deviceLimit;
    std::optional<RolePayload> role;

    static constexpr auto jsonFields() {
        return fieldList(field("deviceLimit", &UpdateMemberPayload::deviceLimit),
                         field("role", &UpdateMemberPayload::role));
    }
    bool operator==(const UpdateMemberPayload&) const = default;
};

// Whether payment on the web is offered. The store links stay text and are not parsed.
struct WebPayments {
    QString appStoreUrl;
    bool enabled = false;
    QString googlePlayUrl;
    QString notice;

    static constexpr auto jsonFields() {
        using S = WebPayments;
        return fieldList(field("appStoreUrl", &S::appStoreUrl), field("enabled", &S::enabled),
                         field("googlePlayUrl", &S::googlePlayUrl), field("notice", &S::notice));
    }
    bool operator==(const WebPayments&) const = default;
};

using DataTeamsBilling = Data<TeamsBilling>;
using DataWebPayments = Data<WebPayments>;

} // namespace corvane::Components::Schemas
