#pragma once

// The reasons the tunnel extension leaves in the app-group defaults for the application. Each is
// consumed: read and removed in one step, so that a reason stored meanwhile is neither lost nor
// acted on twice; the main thread never waits for another process's hold on the defaults (the
// event loop turns meanwhile, for a bounded time). The need-config notification itself carries nothing; the
// reason comes only from here, a store private to the user.

#include "Problems/FailureReason.h"
#include "Support/SharedNames.h"

#include <QCoroTask>

#include <optional>

namespace corvane::platform {
class Defaults;
}

namespace corvane::AppGroupReasons {

// "needConfig": none when missing or when the text is no reason (it is removed all the same).
QCoro::Task<std::optional<NeedConfigReason>> takeNeedConfig(platform::Defaults& appGroup);
// "freeStop": none when missing or not a text (removed all the same); a text that is no failure
// reason reads as the data allowance being exhausted.
QCoro::Task<std::optional<FailureReason>> takeFreeStop(platform::Defaults& appGroup);

} // namespace corvane::AppGroupReasons
