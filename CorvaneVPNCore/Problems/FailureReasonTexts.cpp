/*
 * Supplies the fixed English texts shown for a failure reason, through three independent switches
 * over the same enum. Each switch names all the reasons and has no default, so a compiler that
 * warns about unhandled enumerators can point out a reason added without its texts. Title, message
 * and label are written to be read together, so a change to one needs a look at the other two.
 */
#include "Problems/FailureReason.h"

namespace corvane {

namespace {

// The pieces that name this computer and its system; each message carries its own spaces.
const QString kDeviceNoun = QStringLiteral("computer");
// Both constants are objects with static storage, so title and message should not be called from a
// static initialiser in another source file, which may run before these are built.
const QString kSystemName = QStringLiteral("Your desktop");

} // namespace

// Returns a short phrase without a final full stop, unlike message, which returns whole sentences.
QString title(FailureReason reason) {
    switch (reason) {
    case FailureReason::planExpired:
        return QStringLiteral("Access has ended");
    case FailureReason::deviceLimit:
        return QStringLiteral("Too many devices");
    case FailureReason::dataAllowanceExhausted:
        return QStringLiteral("You've used your free data");
    case FailureReason::locationNotIncluded:
        return QStringLiteral("That's on paid plans");
    case FailureReason::freePoolFull:
        return QStringLiteral("Free servers are busy");
    case FailureReason::phoneRequired:
        return QStringLiteral("Verify your phone number");
    case FailureReason::locationUnavailable:
        return QStringLiteral("Location unavailable");
    case FailureReason::deviceRemoved:
        // Joined at run time into "This computer was signed out"; the spaces around the noun
        // belong to the literals on either side.
        return QStringLiteral("This ") + kDeviceNoun + QStringLiteral(" was signed out");
    case FailureReason::extensionNotApproved:
        return QStringLiteral("Allow the CorvaneVPN extension");
    case FailureReason::vpnPermissionDenied:
        return QStringLiteral("Allow the VPN configuration");
    case FailureReason::noNetwork:
        return QStringLiteral("No internet connection");
    case FailureReason::handshakeTimeout:
        return QStringLiteral("Couldn't reach the server");
    case FailureReason::configExpired:
        return QStringLiteral("Connection needs refreshing");
    case FailureReason::signedOut:
        return QStringLiteral("Signed out");
    case FailureReason::serviceUnavailable:
        return QStringLiteral("CorvaneVPN isn't responding");
    case FailureReason::tunnelStartFailed:
        return QStringLiteral("Couldn't start the VPN");
    }
    // Reached only by a value outside the enum, such as one cast from an unchecked integer. It
    // gives a null string instead of running off the end of the function.
    return {};
}

// Explains what happened or what is needed, and what the user can do next. Where it offers two
// ways out, actionLabel covers just one of them.
QString message(FailureReason reason) {
    switch (reason) {
    case FailureReason::planExpired:
        return QStringLiteral(
            "This user no longer has VPN access. Check your profile on the web, then reconnect.");
    case FailureReason::deviceLimit:
        return QStringLiteral(
            "Your plan's device slots are full. Remove a device you no longer use, then try again.");
    case FailureReason::dataAllowanceExhausted:
        // States as fact that the VPN is off, so the text is true only once the tunnel is down.
        // The noun lands mid-sentence: "so this computer is no longer protected".
        return QStringLiteral("Your VPN is off, so this ") + kDeviceNoun +
               QStringLiteral(
                   " is no longer protected by CorvaneVPN. Your data comes back on your reset date, "
                   "or upgrade for no data limit.");
    case FailureReason::locationNotIncluded:
        return QStringLiteral(
            "Free includes the locations marked Free. Choose one of those, or upgrade for every location.");
    case FailureReason::freePoolFull:
        return QStringLiteral("Try again soon, or upgrade to connect now.");
    case FailureReason::phoneRequired:
        return QStringLiteral(
            "Free needs a verified phone number on your profile. Add one in your dashboard, then try again.");
    case FailureReason::locationUnavailable:
        return QStringLiteral("No server is running there for you right now. Choose another location.");
    case FailureReason::deviceRemoved:
        return QStringLiteral("This ") + kDeviceNoun +
               QStringLiteral(" was removed from your profile. Sign in again to use it.");
    case FailureReason::extensionNotApproved:
        // The system name opens the sentence here and in the next case, so it has to start with a
        // capital letter and fit the singular verb "needs".
        return kSystemName + QStringLiteral(" needs your permission to run the CorvaneVPN tunnel extension.");
    case FailureReason::vpnPermissionDenied:
        return kSystemName + QStringLiteral(" needs your permission to add CorvaneVPN's VPN configuration.");
    case FailureReason::noNetwork:
        // Promises a reconnect without a further step by the user, so this wording depends on the
        // program reconnecting by itself when a network returns.
        return QStringLiteral("Connect to Wi-Fi or Ethernet, and CorvaneVPN will reconnect.");
    case FailureReason::handshakeTimeout:
        return QStringLiteral("The server didn't answer. Check your network or choose another location.");
    case FailureReason::configExpired:
        return QStringLiteral("Open CorvaneVPN to fetch a fresh connection.");
    case FailureReason::signedOut:
        return QStringLiteral("Sign in again to keep using CorvaneVPN.");
    case FailureReason::serviceUnavailable:
        return QStringLiteral("Couldn't get a connection from CorvaneVPN. Try again in a minute.");
    case FailureReason::tunnelStartFailed:
        return QStringLiteral("CorvaneVPN's tunnel extension couldn't start. Try again, or reinstall "
                              "CorvaneVPN if it keeps happening.");
    }
    // As in title, only a value outside the enum gets here.
    return {};
}

// Groups the reasons by the step that helps, so reasons with different titles can share a label.
// Only the text is chosen here; whoever shows the button must tie the matching action to the
// reason.
QString actionLabel(FailureReason reason) {
    switch (reason) {
    case FailureReason::deviceLimit:
        return QStringLiteral("Manage devices");
    // The message for a full free pool also suggests waiting, but the label goes with the upgrade.
    case FailureReason::dataAllowanceExhausted:
    case FailureReason::freePoolFull:
        return QStringLiteral("See plans");
    // One location is outside the plan and the other has no server, yet picking another location
    // helps in both cases.
    case FailureReason::locationNotIncluded:
    case FailureReason::locationUnavailable:
        return QStringLiteral("Choose location");
    case FailureReason::phoneRequired:
        return QStringLiteral("Open dashboard");
    // Both reasons end with signing in again; only the title and message tell a removed computer
    // from an ended session.
    case FailureReason::deviceRemoved:
    case FailureReason::signedOut:
        return QStringLiteral("Sign in");
    case FailureReason::extensionNotApproved:
    case FailureReason::vpnPermissionDenied:
        return QStringLiteral("Open Settings");
    // Reasons whose label is a plain retry. An ended plan is among them because its message sends
    // the user to the web first and then asks for a reconnect.
    case FailureReason::planExpired:
    case FailureReason::noNetwork:
    case FailureReason::handshakeTimeout:
    case FailureReason::configExpired:
    case FailureReason::serviceUnavailable:
    case FailureReason::tunnelStartFailed:
        return QStringLiteral("Try again");
    }
    return {};
}

} // namespace corvane
