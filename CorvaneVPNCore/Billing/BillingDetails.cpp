/*
 * Decides from renewMethod alone, so an empty or unfamiliar method counts as not store-billed.
 */
#include "Billing/BillingDetails.h"

namespace corvane {

bool BillingDetails::isStoreBilled() const {
    return renewMethod == QLatin1String("app_store") || renewMethod == QLatin1String("google_play");
}

} // namespace corvane
