#pragma once

#include <chrono>

namespace corvane {

// When a probe session sends its requests and how long it waits for the replies: requests at 0,
// 100 and 200 ms, the end at 1000 ms at the latest. Tests stretch or shrink it.
struct ProbeSchedule {
    static constexpr int attempts = 3; // requests sent, and replies after which a session ends early

    std::chrono::milliseconds spacing{100};
    std::chrono::milliseconds replyWait{800}; // after the last request

    constexpr std::chrono::milliseconds deadline() const { return spacing * (attempts - 1) + replyWait; }
};

} // namespace corvane
