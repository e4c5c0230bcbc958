#pragma once

#include <functional>

class QWidget;

namespace corvane {

class Preferences;

// Whether the application shows itself among the desktop's running applications (regular) or lives
// in the status area alone (accessory).
enum class ActivationPolicy { regular, accessory };

// Keeps the main window out of sight after a start at login when the status-bar item is the way
// in, and follows whether the main window is on screen for the activation policy.
namespace MainWindowPresence {

// Accessory exactly when no main window shows, the person wants no taskbar entry and the
// status-bar item is there: an application without that item never loses its entry.
ActivationPolicy activationPolicy(bool isShowing, bool showInDock, bool showInMenuBar);

// True while the main window's content is on screen; process-wide.
bool isShowing();
ActivationPolicy appliedPolicy();
// Applies the rule to the application (the settings call it when the two preferences change).
void updateActivationPolicy(const Preferences& preferences);

// Whether a window of an application with this policy keeps out of the taskbar.
bool skipsTaskbar(ActivationPolicy policy);
// Gives the application's shown windows the taskbar presence of the applied policy: as an
// accessory, each of its own windows is a tool window, which the taskbar leaves out; as a regular
// application, each has its entry again. A window shown later takes the policy as it shows.
void applyToWindows();
// The same for one shown window: a settings or web page window, never a popup or a dialog over
// another window.
void applyToWindow(QWidget* window);

// The main window came on screen: after a start at login with the status-bar item on, it goes away
// again at once (`dismiss`); otherwise it counts as showing. The caller says whether this is the
// launch's first appearance after a start at login: only that one can be dismissed.
void appeared(bool launchedAtLogin, const Preferences& preferences, const std::function<void()>& dismiss);
void disappeared(const Preferences& preferences);

} // namespace MainWindowPresence

} // namespace corvane
