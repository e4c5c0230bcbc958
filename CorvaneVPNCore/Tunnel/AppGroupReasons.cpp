#include "Tunnel/AppGroupReasons.h"

#include <Defaults/Defaults.h>

namespace corvane::AppGroupReasons {

namespace {

// Absent for a missing key or a value that is no text (removed all the same); for a stored text,
// the raw value of E if it is one.
template <typename E> std::optional<std::optional<E>> take(platform::Defaults& appGroup, const QString& key) {
    const std::optional<QVariant> value = appGroup.takeObject(key);
    if (!value || value->typeId() != QMetaType::QString)
        return std::nullopt;
    return fromRawValue<E>(value->toString());
}

} // namespace

std::optional<NeedConfigReason> takeNeedConfig(platform::Defaults& appGroup) {
    return take<NeedConfigReason>(appGroup, SharedNames::needConfig).value_or(std::nullopt);
}

std::optional<FailureReason> takeFreeStop(platform::Defaults& appGroup) {
    const auto stored = take<FailureReason>(appGroup, SharedNames::freeStop);
    if (!stored)
        return std::nullopt;
    return stored->value_or(FailureReason::dataAllowanceExhausted);
}

} // namespace corvane::AppGroupReasons
