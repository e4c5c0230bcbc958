#pragma once

#include "SharedStatus.h"

namespace corvane::platform {
class Defaults;
}

namespace corvane {

// Reads and writes the published status under "sharedStatus" of the app group. Holds no state;
// every failure falls back silently, as the widgets can do nothing about it.
namespace SharedStatusStore {

inline const QString key = QStringLiteral("sharedStatus");
// Posted on the session bus when the widgets should read the status again and redraw.
inline const QString reloadNotification = QStringLiteral("com.hollin.corvanevpn.widget-reload");

// The app group's suite, named by the main bundle's "CorvaneVPNAppGroup"; absent when the name is
// missing, not text or empty. Looked up anew on every call.
platform::Defaults* defaults();

// The stored status, or SharedStatus::signedOut() when there is none or it does not decode.
SharedStatus read();
// Stores the status; removes the key when it can't be encoded. Announces nothing.
void write(const SharedStatus& status);

} // namespace SharedStatusStore

} // namespace corvane
