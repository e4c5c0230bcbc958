#pragma once

// Leasing a dedicated IP, who owns one and who may use it.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

struct DedicatedIpOwner {
    enum class KindPayload { user, team };
    friend constexpr auto enumCasesOf(KindPayload) {
        using enum KindPayload;
        return caseTable<KindPayload>("DedicatedIpOwner.KindPayload", {{user, "user"}, {team, "team"}});
    }

    QString id;
    KindPayload kind{};
    QString name;

    static constexpr auto jsonFields() {
        using S = DedicatedIpOwner;
        return std::make_tuple(field("id", &S::id), field("kind", &S::kind), field("name", &S::name));
    }
    bool operator==(const DedicatedIpOwner&) const = default;
};

struct LeaseDedicatedIpPayload {
    enum class KindPayload { included, extra, residential };
    friend constexpr auto enumCasesOf(KindPayload) {
        using enum KindPayload;
        return caseTable<KindPayload>(
            "LeaseDedicatedIpPayload.KindPayload",
            {{included, "included"}, {extra, "extra"}, {residential, "residential"}});
    }

    std::optional<KindPayload> kind;
    QString locationCode;
    std::optional<QString> teamId;

    static constexpr auto jsonFields() {
        using S = LeaseDedicatedIpPayload;
        return std::make_tuple(field("kind", &S::kind), field("locationCode", &S::locationCode),
                               field("teamId", &S::teamId));
    }
    bool operator==(const LeaseDedicatedIpPayload&) const = default;
};

// Who may use a dedicated IP; the list is always written, empty or not.
struct UpdateDedicatedIpPayload {
    QList<QString> memberIds;

    static constexpr auto jsonFields() {
        return std::make_tuple(field("memberIds", &UpdateDedicatedIpPayload::memberIds));
    }
    bool operator==(const UpdateDedicatedIpPayload&) const = default;
};

} // namespace corvane::Components::Schemas
