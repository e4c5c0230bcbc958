#pragma once

// Domain checks and reports of the protection feature: the verdict on a domain, the person's
// report about one and the service's receipt for it. A verdict's zone stays free text; a report
// names one of the known zones.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

struct ThreatCheck {
    bool blocked = false;
    QString domain;
    std::optional<QString> zone;

    static constexpr auto jsonFields() {
        return fieldList(field("blocked", &ThreatCheck::blocked), field("domain", &ThreatCheck::domain),
                         field("zone", &ThreatCheck::zone));
    }
    bool operator==(const ThreatCheck&) const = default;
};

struct ThreatReportPayload {
    enum class KindPayload { phishing, falsePositive };
    friend constexpr auto enumCasesOf(KindPayload) {
        using enum KindPayload;
        return caseTable<KindPayload>("ThreatReportPayload.KindPayload",
                                      {{phishing, "phishing"}, {falsePositive, "false_positive"}});
    }
    enum class ZonePayload { threat, nrd };
    friend constexpr auto enumCasesOf(ZonePayload) {
        using enum ZonePayload;
        return caseTable<ZonePayload>("ThreatReportPayload.ZonePayload", {{threat, "threat"}, {nrd, "nrd"}});
    }

    QString domain;
    KindPayload kind{};
    std::optional<QString> note;
    std::optional<ZonePayload> zone;

    static constexpr auto jsonFields() {
        using S = ThreatReportPayload;
        return fieldList(field("domain", &S::domain), field("kind", &S::kind), field("note", &S::note),
                         field("zone", &S::zone));
    }
    bool operator==(const ThreatReportPayload&) const = default;
};

struct ThreatReportReceipt {
    QString id;

    static constexpr auto jsonFields() { return fieldList(field("id", &ThreatReportReceipt::id)); }
    bool operator==(const ThreatReportReceipt&) const = default;
};

using DataThreatCheck = Data<ThreatCheck>;
using DataThreatReportReceipt = Data<ThreatReportReceipt>;

} // namespace corvane::Components::Schemas
