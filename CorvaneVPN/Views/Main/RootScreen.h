#pragma once

#include "Model/AppModel.h"
#include "Shell/AppUpdateCheck.h"

namespace corvane {

// The full-window screens of the main window.
enum class RootScreen { moveToApplications, updateRequired, launching, signIn, onboarding, main };

// The first that holds: a copy outside ~/Applications, a required update, then the model's phase.
RootScreen chooseRootScreen(bool outsideApplications, AppUpdateNeed need, AppModel::Phase phase);

} // namespace corvane
