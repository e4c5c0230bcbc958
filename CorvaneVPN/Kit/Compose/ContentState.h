#pragma once

#include <QString>

namespace corvane {

// Which of its four faces a loaded list or page shows.
enum class ContentPhase { loading, empty, error, content };

// Content once there is any (a later refresh or failure leaves it in place); otherwise the
// spinner while loading, the error after a failure, and the empty state when nothing came back.
ContentPhase contentPhase(bool loading, bool hasContent, bool failed);

} // namespace corvane
