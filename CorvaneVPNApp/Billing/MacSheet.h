#pragma once

#include "Billing/Checkout.h"
#include "Models/DedicatedIP.h"
#include "Models/Teams/Team.h"
#include "Support/ValueHash.h"

#include <variant>

namespace corvane {

// An application-wide sheet: which one, with what it shows. Two values are the same sheet only
// when their kinds and payloads are equal, so a checkout of another order is another sheet.
class MacSheet {
public:
    // In this order; the position is what the hash starts with.
    enum class Kind { plans, checkout, billing, buyIP, team, ipAccess, status, help, downloads };

    static MacSheet plans() { return MacSheet(Plans{}); }
    static MacSheet checkout(CheckoutOrder order) { return MacSheet(CheckoutOf{std::move(order)}); }
    static MacSheet billing() { return MacSheet(Billing{}); }
    static MacSheet buyIP(bool residential) { return MacSheet(BuyIP{residential}); }
    static MacSheet team(Team team) { return MacSheet(TeamOf{std::move(team)}); }
    static MacSheet ipAccess(DedicatedIP ip, Team team) {
        return MacSheet(IPAccess{std::move(ip), std::move(team)});
    }
    static MacSheet status() { return MacSheet(Status{}); }
    static MacSheet help() { return MacSheet(Help{}); }
    static MacSheet downloads() { return MacSheet(Downloads{}); }

    Kind kind() const { return Kind(m_value.index()); }

    // The payloads; nothing for a sheet of another kind.
    const CheckoutOrder* order() const;
    std::optional<bool> residential() const;
    // Of `team` and of `ipAccess`.
    const Team* teamPayload() const;
    const DedicatedIP* dedicatedIP() const;

    bool operator==(const MacSheet&) const = default;
    friend size_t qHash(const MacSheet& sheet, size_t seed = 0) { return hashValue(sheet.m_value, seed); }

private:
    struct Plans {
        bool operator==(const Plans&) const = default;
    };
    struct CheckoutOf {
        CheckoutOrder order;
        bool operator==(const CheckoutOf&) const = default;
        friend size_t qHash(const CheckoutOf& c, size_t seed = 0) { return hashFields(seed, c.order); }
    };
    struct Billing {
        bool operator==(const Billing&) const = default;
    };
    struct BuyIP {
        bool residential = false;
        bool operator==(const BuyIP&) const = default;
        friend size_t qHash(const BuyIP& b, size_t seed = 0) {
            return hashFields(seed, quint8(b.residential));
        }
    };
    struct TeamOf {
        Team team;
        bool operator==(const TeamOf&) const = default;
        friend size_t qHash(const TeamOf& t, size_t seed = 0) { return hashFields(seed, t.team); }
    };
    struct IPAccess {
        DedicatedIP ip;
        Team team;
        bool operator==(const IPAccess&) const = default;
        friend size_t qHash(const IPAccess& a, size_t seed = 0) { return hashFields(seed, a.ip, a.team); }
    };
    struct Status {
        bool operator==(const Status&) const = default;
    };
    struct Help {
        bool operator==(const Help&) const = default;
    };
    struct Downloads {
        bool operator==(const Downloads&) const = default;
    };
    using Value = std::variant<Plans, CheckoutOf, Billing, BuyIP, TeamOf, IPAccess, Status, Help, Downloads>;

    explicit MacSheet(Value value) : m_value(std::move(value)) {}

    Value m_value;
};

} // namespace corvane
