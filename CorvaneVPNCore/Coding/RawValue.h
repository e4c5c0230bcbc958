#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

namespace corvane {

// An enumeration with text raw values declares its cases once, in declaration order:
//
//   template <> inline constexpr auto enumCases<Secret> = std::to_array<EnumCase<Secret>>({
//       {Secret::refreshToken, "refresh-token"}, ...});
//   template <> inline constexpr std::string_view enumName<Secret> = "Secret";
//
// and gets rawValue(), fromRawValue<E>(), allCases<E>() and qHash() from that table. Raw values are
// ASCII.
template <typename E> struct EnumCase {
    E value;
    std::string_view raw;
};

template <typename E> inline constexpr bool enumCases = false; // specialise with the case table

template <typename E> inline constexpr std::string_view enumName = "enumeration";

template <typename E>
concept RawEnum = std::is_enum_v<E> && !std::is_same_v<std::remove_cv_t<decltype(enumCases<E>)>, bool>;

template <RawEnum E> QString rawValue(E value) {
    for (const auto& c : enumCases<E>)
        if (c.value == value)
            return QString::fromLatin1(c.raw.data(), qsizetype(c.raw.size()));
    return {};
}

// The case whose raw value is exactly the text (case-sensitive, no trimming).
template <RawEnum E> std::optional<E> fromRawValue(QStringView text) {
    for (const auto& c : enumCases<E>)
        if (text == QLatin1String(c.raw.data(), qsizetype(c.raw.size())))
            return c.value;
    return std::nullopt;
}

template <RawEnum E> QList<E> allCases() {
    QList<E> out;
    out.reserve(qsizetype(enumCases<E>.size()));
    for (const auto& c : enumCases<E>)
        out.append(c.value);
    return out;
}

// Equal raw values hash alike: an enumeration with raw values hashes by its raw text.
template <RawEnum E> size_t qHash(E value, size_t seed = 0) {
    return ::qHash(rawValue(value), seed);
}

} // namespace corvane
