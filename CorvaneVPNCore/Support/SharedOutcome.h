#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvane {

// One outcome that any number of coroutines wait for: `co_await outcome.wait()` suspends until
// the outcome is settled, then returns its value or throws its error. Copies share the outcome.
// Used on one thread; waiters are resumed in the order they began to wait, inside the call that
// settles it.
template <typename T> class SharedOutcome {
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        bool settled = false;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    SharedOutcome() : m_state(std::make_shared<State>()) {}

    bool isSettled() const { return m_state->settled; }

    void succeed(T value) {
        if (m_state->settled)
            return;
        m_state->value.emplace(std::move(value));
        settle();
    }
    void fail(std::exception_ptr error) {
        if (m_state->settled)
            return;
        m_state->error = std::move(error);
        settle();
    }

    struct Wait {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->settled; }
        void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
        T await_resume() const {
            if (state->error)
                std::rethrow_exception(state->error);
            return *state->value;
        }
    };
    Wait wait() const { return Wait{m_state}; }

    // Two handles of one outcome.
    friend bool operator==(const SharedOutcome& a, const SharedOutcome& b) { return a.m_state == b.m_state; }

private:
    void settle() {
        m_state->settled = true;
        // The state outlives the waiters' resumption even if the last other handle goes meanwhile.
        const std::shared_ptr<State> keep = m_state;
        std::vector<std::coroutine_handle<>> waiters = std::exchange(keep->waiters, {});
        for (std::coroutine_handle<> waiter : waiters)
            waiter.resume();
    }

    std::shared_ptr<State> m_state;
};

} // namespace corvane
