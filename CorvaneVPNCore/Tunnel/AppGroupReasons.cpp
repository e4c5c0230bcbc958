#include "Tunnel/AppGroupReasons.h"

#include <Defaults/Defaults.h>

namespace corvane::AppGroupReasons {

namespace {

// Absent for a missing key or a value that is no text (removed all the same); for a stored text,
// the raw value of E if it is one.
template <typename E> std::optional<std::optional<E>> parse(const std::optional<QVariant>& value) {
    if (!value || value->typeId() != QMetaType::QString)
        return std::nullopt;
    return fromRawValue<E>(value->toString());
}

} // namespace

QCoro::Task<std::optional<NeedConfigReason>> takeNeedConfig(platform::Defaults& appGroup) {
    QCoro::Task<std::optional<QVariant>> taking = appGroup.takeObjectWhenFree(SharedNames::needConfig);
    const std::optional<QVariant> value = co_await std::move(taking);
    co_return parse<NeedConfigReason>(value).value_or(std::nullopt);
}

QCoro::Task<std::optional<FailureReason>> takeFreeStop(platform::Defaults& appGroup) {
    QCoro::Task<std::optional<QVariant>> taking = appGroup.takeObjectWhenFree(SharedNames::freeStop);
    const std::optional<QVariant> value = co_await std::move(taking);
    const auto stored = parse<FailureReason>(value);
    if (!stored)
        co_return std::nullopt;
    co_return stored->value_or(FailureReason::dataAllowanceExhausted);
}

} // namespace corvane::AppGroupReasons
