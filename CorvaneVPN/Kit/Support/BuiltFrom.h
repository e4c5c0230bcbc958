#pragma once

#include <optional>

namespace corvane {

// What a part of a view was last built from. A model signal says that something changed, not
// what: the part is built again only when its own inputs differ, so that the widgets a person is
// using (a field's caret, an opened card, a copy's check mark, a hover) outlive unrelated updates.
template <typename T> class BuiltFrom {
public:
    // True, remembering `value`, when the part was never built or was built from something else.
    bool changes(const T& value) {
        if (m_value == value)
            return false;
        m_value = value;
        return true;
    }
    // The next changes() is true whatever it is given (a new environment, a new parent).
    void forget() { m_value.reset(); }
    const std::optional<T>& value() const { return m_value; }

private:
    std::optional<T> m_value;
};

} // namespace corvane
