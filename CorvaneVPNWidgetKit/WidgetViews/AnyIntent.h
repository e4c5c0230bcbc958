#pragma once

#include "SharedStatus.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace corvane {

// An action a widget performs when tapped, whatever its type: any value with `perform()`. The
// views hold their intents as values and never look inside them.
class AnyIntent {
public:
    template <typename Intent>
    requires(!std::is_same_v<std::decay_t<Intent>, AnyIntent>)
        AnyIntent(Intent intent) // NOLINT: any intent converts
        : m_perform([intent = std::move(intent)]() mutable { intent.perform(); }) {}

    void perform() const { m_perform(); }

private:
    std::function<void()> m_perform;
};

// Makes the intent that a place row performs.
using ConnectToBuilder = std::function<AnyIntent(const SharedStatus::Place&)>;

} // namespace corvane
