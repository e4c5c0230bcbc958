#pragma once

// Hashing consistent with the equality of coded values: every field of a record in declaration
// order, an optional as a presence mark then its value, a list as its count then its elements,
// an enumeration as its raw value, map entries in any order. Hash values live in memory only.

#include "Coding/Json.h"
#include "Coding/OneOf.h"

#include <QHash>
#include <QList>
#include <QMap>

#include <cstddef>

namespace corvane::coding {

inline std::size_t hashCombine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <typename T> struct IsList : std::false_type {};
template <typename T> struct IsList<QList<T>> : std::true_type {};
template <typename T> struct IsTextMap : std::false_type {};
template <typename V> struct IsTextMap<QHash<QString, V>> : std::true_type {};
template <typename V> struct IsTextMap<QMap<QString, V>> : std::true_type {};

template <typename T> std::size_t hashValue(const T& value, std::size_t seed = 0) {
    if constexpr (IsOptional<T>::value) {
        seed = hashCombine(seed, value.has_value() ? 1 : 0);
        return value ? hashValue(*value, seed) : seed;
    } else if constexpr (RawEnum<T>) {
        return hashCombine(seed, ::qHash(rawValue(value), 0));
    } else if constexpr (IsList<T>::value) {
        seed = hashCombine(seed, std::size_t(value.size()));
        for (const auto& element : value)
            seed = hashValue(element, seed);
        return seed;
    } else if constexpr (JsonRecord<T>) {
        applyFields([&](const auto&... fields) { ((seed = hashValue(value.*(fields.member), seed)), ...); },
                    recordFields<T>);
        return seed;
    } else if constexpr (JsonOneOf<T>) {
        seed = hashCombine(seed, value.value.index());
        return std::visit([&](const auto& alternative) { return hashValue(alternative, seed); }, value.value);
    } else if constexpr (requires { value.additionalProperties; }) {
        return hashValue(value.additionalProperties, seed);
    } else if constexpr (IsTextMap<T>::value) {
        // Order-independent: a sum of the entries' hashes.
        std::size_t entries = 0;
        for (auto it = value.begin(); it != value.end(); ++it)
            entries += hashValue(it.value(), ::qHash(it.key(), 0));
        return hashCombine(hashCombine(seed, std::size_t(value.size())), entries);
    } else {
        using ::qHash; // Qt's own overloads, beside any found by ADL
        return hashCombine(seed, qHash(value, 0));
    }
}

} // namespace corvane::coding
