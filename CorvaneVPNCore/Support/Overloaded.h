#pragma once

#include <type_traits>
#include <variant>

namespace corvane {

// One visitor of a std::variant from a lambda per case:
//   std::visit(Overloaded{[](const A&) { … }, [](const B& b) { … }}, value);
template <typename... F> struct Overloaded : F... { using F::operator()...; };
// Clang (the fuzz build) does not yet deduce an aggregate's arguments without it.
template <typename... F> Overloaded(F...) -> Overloaded<F...>;

// T is one of the cases of the variant V: lets a class that wraps a variant take a case directly.
template <typename T, typename V> inline constexpr bool isCaseOf = false;
template <typename T, typename... C>
inline constexpr bool isCaseOf<T, std::variant<C...>> = (std::is_same_v<std::remove_cvref_t<T>, C> || ...);

} // namespace corvane
