#pragma once

#include <QUrl>

#include <functional>

namespace corvane {

// Every link a view opens goes through here, so that the main window can route the service's own
// pages into a window of the application and tests can see what was opened. False when nothing
// could open the link (no program for its kind on this desktop), so the view can say so.
using URLOpener = std::function<bool(const QUrl&)>;

bool openURL(const QUrl& url);
// Installs the opener and returns the one it replaces; an empty opener restores the system's.
URLOpener setURLOpener(URLOpener opener);

} // namespace corvane
