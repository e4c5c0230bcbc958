#pragma once

#include <QString>

namespace corvane {

namespace platform {
class Logger;
}

// The application's "app" log, for code that has no model's logger at hand (views, helpers).
const platform::Logger& appLog();

// Notes the failure being handled (call it inside a catch block) when the code goes on without
// the answer: `what` and the error's description, which never carries a secret, at notice level.
void noteFailure(const platform::Logger& log, const QString& what);
inline void noteFailure(const QString& what) {
    noteFailure(appLog(), what);
}

} // namespace corvane
