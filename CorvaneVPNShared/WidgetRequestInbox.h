#pragma once

#include "WidgetRequest.h"

#include <QCoroTask>
#include <QDateTime>

#include <chrono>
#include <optional>

namespace corvane::platform {
class Defaults;
}

namespace corvane {

// The one-slot mailbox through which a widget hands a request to the application: the widget
// posts it under "widgetRequest" of the app group and announces it; the application takes it.
namespace WidgetRequestInbox {

inline const QString notification = QStringLiteral("com.hollin.corvanevpn.widget-request");
inline const QString key = QStringLiteral("widgetRequest");
// A request older than this is never carried out.
inline constexpr std::chrono::seconds lifetime{60};
// How far ahead of the taker's clock a request may be stamped and still count.
inline constexpr std::chrono::seconds allowedClockSkew{5};

// Stores the request stamped `now`, replacing any request still waiting, and posts the
// notification once the request is on disk; the thread never waits for the disk or another
// process meanwhile. Does nothing without a suite.
void post(const WidgetRequest& request, platform::Defaults* defaults, const QDateTime& now);

// Removes the waiting request and returns it when it is fresh; a request that does not decode,
// is too old or is stamped too far ahead is dropped all the same. While another process holds
// the suite the event loop turns, for a bounded time; the suite must outlive the wait.
QCoro::Task<std::optional<WidgetRequest>> take(platform::Defaults* defaults, QDateTime now);

} // namespace WidgetRequestInbox

} // namespace corvane
