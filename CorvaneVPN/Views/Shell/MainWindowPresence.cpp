#include "Views/Shell/MainWindowPresence.h"

#include "Views/Shell/AppDelegate.h"

#include "Preferences/Preferences.h"

namespace corvane::MainWindowPresence {

namespace {
bool showing = false;
ActivationPolicy applied = ActivationPolicy::regular;
} // namespace

ActivationPolicy activationPolicy(bool isShowing, bool showInDock, bool showInMenuBar) {
    return !isShowing && !showInDock && showInMenuBar ? ActivationPolicy::accessory
                                                      : ActivationPolicy::regular;
}

bool isShowing() {
    return showing;
}

ActivationPolicy appliedPolicy() {
    return applied;
}

void updateActivationPolicy(const Preferences& preferences) {
    // A desktop without a dock shows a running application only through its windows; the policy is
    // kept for the status-bar menu, which is then the only way in.
    applied = activationPolicy(showing, preferences.showInDock(), preferences.showInMenuBar());
}

void appeared(AppDelegate& delegate, const Preferences& preferences, const std::function<void()>& dismiss) {
    if (delegate.takeLaunchedAtLogin() && preferences.showInMenuBar()) {
        dismiss();
        return;
    }
    showing = true;
    updateActivationPolicy(preferences);
}

void disappeared(const Preferences& preferences) {
    showing = false;
    updateActivationPolicy(preferences);
}

} // namespace corvane::MainWindowPresence
