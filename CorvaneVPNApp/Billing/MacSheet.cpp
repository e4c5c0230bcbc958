/*
 * Reads a sheet's payload back out of the variant that holds it, giving nothing when another kind
 * is held. The pointers handed out point into the sheet itself, so they last only while it lives
 * unchanged.
 */
#include "Billing/MacSheet.h"

namespace corvane {

const CheckoutOrder* MacSheet::order() const {
    const auto* checkout = std::get_if<CheckoutOf>(&m_value);
    return checkout ? &checkout->order : nullptr;
}

std::optional<bool> MacSheet::residential() const {
    const auto* buy = std::get_if<BuyIP>(&m_value);
    return buy ? std::optional<bool>(buy->residential) : std::nullopt;
}

const Team* MacSheet::teamPayload() const {
    if (const auto* team = std::get_if<TeamOf>(&m_value))
        return &team->team;
    if (const auto* access = std::get_if<IPAccess>(&m_value))
        return &access->team;
    return nullptr;
}

const DedicatedIP* MacSheet::dedicatedIP() const {
    const auto* access = std::get_if<IPAccess>(&m_value);
    return access ? &access->ip : nullptr;
}

} // namespace corvane
