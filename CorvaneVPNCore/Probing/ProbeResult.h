#pragma once

#include "Coding/Json.h"
#include "Support/ValueHash.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// What probing one location measured.
struct ProbeResult {
    QList<double> repliesMs; // round-trip time of each accepted reply, in order of arrival
    std::optional<int> load; // percent, from the last accepted reply; absent when none came back

    bool operator==(const ProbeResult&) const = default;
};

// Results of one probing by location code.
using ProbeResults = QHash<QString, ProbeResult>;

inline size_t qHash(const ProbeResult& result, size_t seed = 0) {
    return hashFields(seed, result.repliesMs, result.load);
}

} // namespace corvane

template <>
inline constexpr auto corvane::coding::jsonFields<corvane::ProbeResult> =
    fieldList(field("repliesMs", &ProbeResult::repliesMs), field("load", &ProbeResult::load));
