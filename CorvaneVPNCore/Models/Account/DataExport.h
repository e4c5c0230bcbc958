#pragma once

#include "Coding/RawValue.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane {

// The user's request for a copy of their personal data. Identified by `id`, which downloads it.
struct DataExport {
    enum class Status { preparing, ready };

    QString id;
    Status status = Status::preparing;
    QDateTime requestedAt;
    std::optional<QDateTime> readyAt; // may be missing even when ready

    bool operator==(const DataExport&) const = default;
};

template <>
inline constexpr auto enumCases<DataExport::Status> = std::to_array<EnumCase<DataExport::Status>>({
    {DataExport::Status::preparing, "preparing"},
    {DataExport::Status::ready, "ready"},
});
template <> inline constexpr std::string_view enumName<DataExport::Status> = "DataExport.Status";

inline size_t qHash(const DataExport& e, size_t seed = 0) {
    return hashFields(seed, e.id, e.status, e.requestedAt, e.readyAt);
}

} // namespace corvane
