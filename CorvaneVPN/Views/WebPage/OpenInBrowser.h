#pragma once

#include <QCoroTask>
#include <QUrl>

namespace corvane {

class AppModel;

// Opens a web destination in the user's browser, signed in to the dashboard through a one-time
// handoff when that works (the plain address otherwise). True when the desktop took the address.
QCoro::Task<bool> openInBrowser(QUrl url, const AppModel& model);

} // namespace corvane
