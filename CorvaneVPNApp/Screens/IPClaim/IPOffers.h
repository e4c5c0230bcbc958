#pragma once

#include "Screens/IPClaim/IPClaimDecisions.h"

namespace corvane {

class AppModel;

// Which IP, if any, the account may place now; never a buy kind.
std::optional<ClaimKind> ipClaimKind(const AppModel& model);
// Whether to advertise a residential IP to the account.
bool offersResidentialIP(const AppModel& model);

} // namespace corvane
