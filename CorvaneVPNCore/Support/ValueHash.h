#pragma once

// Hashing of plain records over all their fields, in field order:
//
//   inline size_t qHash(const LocationProbe& p, size_t seed = 0) noexcept {
//       return hashFields(seed, p.host, p.port);
//   }
//
// Optionals hash their presence and value, lists their length and then each element, variants
// their case and then its value, records without fields nothing, enumerations with raw values
// their raw text, other enumerations their underlying value, and floating-point numbers hash 0
// and -0 alike, so that equal values always hash alike.

#include "Coding/RawValue.h"

#include <QHashFunctions>
#include <QList>

#include <chrono>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace corvane {

inline size_t combineHash(size_t seed, size_t hash) noexcept {
    return seed ^ (hash + 0x9e3779b9 + (seed << 6) + (seed >> 2));
}

template <typename T> size_t hashValue(const T& value, size_t seed = 0);

template <typename... T> size_t hashFields(size_t seed, const T&... values) {
    ((seed = combineHash(seed, hashValue(values))), ...);
    return seed;
}

namespace detail {
template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T> struct IsList : std::false_type {};
template <typename T> struct IsList<QList<T>> : std::true_type {};
template <typename T> struct IsDuration : std::false_type {};
template <typename R, typename P> struct IsDuration<std::chrono::duration<R, P>> : std::true_type {};
template <typename T> struct IsVariant : std::false_type {};
template <typename... T> struct IsVariant<std::variant<T...>> : std::true_type {};
} // namespace detail

template <typename T> size_t hashValue(const T& value, size_t seed) {
    using ::qHash; // the Qt overloads for built-in types; records are found by argument lookup
    if constexpr (detail::IsOptional<T>::value) {
        return value ? hashFields(seed, true, *value) : hashFields(seed, false);
    } else if constexpr (detail::IsList<T>::value) {
        size_t hash = hashFields(seed, value.size());
        for (const auto& element : value)
            hash = combineHash(hash, hashValue(element));
        return hash;
    } else if constexpr (detail::IsDuration<T>::value) {
        return hashValue(value.count(), seed);
    } else if constexpr (detail::IsVariant<T>::value) {
        return std::visit([&](const auto& held) { return hashFields(seed, value.index(), held); }, value);
    } else if constexpr (RawEnum<T>) {
        return qHash(rawValue(value), seed);
    } else if constexpr (std::is_enum_v<T>) {
        return qHash(std::underlying_type_t<T>(value), seed);
    } else if constexpr (std::is_floating_point_v<T>) {
        return qHash(double(value) + 0.0, seed); // -0 + 0 is +0
    } else if constexpr (std::is_empty_v<T>) {
        return seed;
    } else {
        return qHash(value, seed);
    }
}

} // namespace corvane
