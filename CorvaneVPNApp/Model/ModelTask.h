#pragma once

#include <memory>

namespace corvane {

// A piece of model work started without anyone awaiting it, kept only to be cancelled or
// replaced. The work holds a copy and checks isCancelled() after each suspension; cancelling
// neither waits for it nor interrupts a call in flight.
class ModelTask {
public:
    ModelTask() : m_cancelled(std::make_shared<bool>(false)) {}

    void cancel() const { *m_cancelled = true; }
    bool isCancelled() const { return *m_cancelled; }
    // Copies of one task are equal; two tasks never are.
    bool operator==(const ModelTask& other) const { return m_cancelled == other.m_cancelled; }

private:
    std::shared_ptr<bool> m_cancelled;
};

} // namespace corvane
