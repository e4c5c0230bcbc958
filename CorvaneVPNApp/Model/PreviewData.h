#pragma once

// Fixed sample account data for pictures of the views: no network, no keychain, no tunnel. Each
// value is made once on first use and then shared; relative dates count from now().

#include "Models/Account/Access.h"
#include "Models/Account/ExitIP.h"
#include "Models/Account/Referral.h"
#include "Models/Account/SignedInSession.h"
#include "Models/Account/User.h"
#include "Models/DedicatedIP.h"
#include "Models/Device.h"
#include "Models/Location.h"
#include "Models/Protection.h"
#include "Models/SignIn/SecondFactor.h"
#include "Models/Teams/Team.h"
#include "Preferences/ConnectTarget.h"
#include "TrustedNetworks/TrustedNetwork.h"

#include <QDateTime>
#include <QList>

namespace corvane::PreviewData {

// The moment of first use, or the one fixNow() gave before it.
const QDateTime& now();
// Fixes the sample's moment before its first use, so that pictures of it come out the same on any
// day (its dates count from now()).
void fixNow(const QDateTime& moment);
const User& user();
// Five paid locations; "gb-lon-paid" first.
const QList<Location>& locations();
// Seven reachability checks, all passing unless `warning` makes the first bank check warn.
QList<HealthCheck> checks(bool warning);
// "d1" to "d5": three in London, two in Germany; the first and last the user's, the rest the team's.
const QList<DedicatedIP>& dedicatedIPs();
const DeviceProtection& deviceProtection();
const AppliedProtection& appliedProtection();
// Four devices, 4 of 5 used; "mac-1" is this computer.
const DeviceList& devices();
const MfaOverview& mfa();
const Referral& referral();
// The one team "t1" that the user owns, and its four members.
const Team& team();
const QList<TeamMember>& teamMembers();
const QList<SignedInSession>& sessions();
const Access& access();
const ExitIP& exitCheck();
// The dedicated IP "d1" at "gb-lon-paid".
const ConnectTarget& target();
const QList<TrustedNetwork>& trustedNetworks();

} // namespace corvane::PreviewData
