#pragma once

// Parts of the account's access summary: its dedicated-IP entitlements and protection flags.

#include "API/Schemas/Envelopes.h"
#include "API/Schemas/TeamSchemas.h"

namespace corvane::Components::Schemas {

struct AccessDedicatedIps {
    qint64 personal = 0;
    QList<TeamDedicatedIps> teams;

    static constexpr auto jsonFields() {
        return std::make_tuple(field("personal", &AccessDedicatedIps::personal),
                               field("teams", &AccessDedicatedIps::teams));
    }
    bool operator==(const AccessDedicatedIps&) const = default;
};

struct ProtectionLive {
    bool adFilter = false;
    bool phishing = false;
    bool strict = false;
    bool teamPolicy = false;

    static constexpr auto jsonFields() {
        using S = ProtectionLive;
        return std::make_tuple(field("adFilter", &S::adFilter), field("phishing", &S::phishing),
                               field("strict", &S::strict), field("teamPolicy", &S::teamPolicy));
    }
    bool operator==(const ProtectionLive&) const = default;
};

} // namespace corvane::Components::Schemas
