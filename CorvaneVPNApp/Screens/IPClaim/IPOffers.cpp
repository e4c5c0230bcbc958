/*
 * Reads the account's state from the app model and passes it to the overloads that decide from
 * plain values.
 */
#include "Screens/IPClaim/IPOffers.h"

#include "Model/AppModel.h"

namespace corvane {

std::optional<ClaimKind> ipClaimKind(const AppModel& model) {
    return ipClaimKind(model.plusIPUnclaimed(), model.addonAwaitingLocation());
}

bool offersResidentialIP(const AppModel& model) {
    return offersResidentialIP(model.isFree(), model.accessActive(), model.locations(), model.dedicatedIPs(),
                               model.addonAwaitingLocation());
}

} // namespace corvane
