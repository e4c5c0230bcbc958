#include "Tunnel/AppGroupReasons.h"

#include <Defaults/Defaults.h>

namespace corvane::AppGroupReasons {

namespace {

// Absent for a missing key; the raw value of E for a stored text, if it is one.
template <typename E> std::optional<std::optional<E>> take(platform::Defaults& appGroup, const QString& key) {
    const std::optional<QVariant> value = appGroup.takeObject(key);
    if (!value)
        return std::nullopt;
    if (value->typeId() != QMetaType::QString)
        return std::optional<E>();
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
