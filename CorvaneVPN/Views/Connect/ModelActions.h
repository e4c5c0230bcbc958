#pragma once

// The connection actions the pages, the picker and the status-bar menu run on the application
// model. The model's own selection, toggle and disconnect land with its connect task; until then
// they are composed here from what the model offers, in one place, so that the views call the
// same names either way.

#include "Models/Account/Access.h"
#include "Preferences/ConnectTarget.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;

namespace ModelActions {

// Stores the target unless it is locked or unchanged while up; reconnects when the tunnel is up.
void select(AppModel& model, const ConnectTarget& target);
// Selects the target when given, then connects unless the tunnel is already up.
void connectTo(AppModel& model, const std::optional<ConnectTarget>& target);
// Disconnects while up, connects otherwise.
void toggleConnection(AppModel& model);
// Stops the tunnel and forgets what it reported.
void disconnect(AppModel& model);
// Leaves a failure for the disconnected state and stops what is left of the tunnel.
void dismissFailure(AppModel& model);
// "Smart location", the location's display name, or the bare code when the list lacks it.
QString title(const AppModel& model, const ConnectTarget& target);
// The free allowance when it is to be shown: hidden below 80 % while the user hides data usage.
std::optional<DataAllowance> visibleAllowance(const AppModel& model);
// Adds this computer to the profile again; a failure lands in the model's load error.
QCoro::Task<> retryDeviceRegistration(AppModel& model);

} // namespace ModelActions

} // namespace corvane
