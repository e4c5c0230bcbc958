#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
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
//
// An enumeration nested in a record (where a specialisation would have to spell out the whole
// qualified name of every case) can instead declare its table beside itself, found by ADL:
//
//   enum class RolePayload { primary, backup };
//   friend constexpr auto enumCasesOf(RolePayload) {
//       using enum RolePayload;
//       return caseTable<RolePayload>("Peer.RolePayload", {{primary, "primary"}, {backup, "backup"}});
//   }
template <typename E> struct EnumCase {
    E value;
    std::string_view raw;
};

template <typename E, std::size_t N> struct CaseTable {
    std::string_view name;
    std::array<EnumCase<E>, N> cases;
};

template <typename E, std::size_t N>
constexpr CaseTable<E, N> caseTable(std::string_view name, const EnumCase<E> (&cases)[N]) {
    CaseTable<E, N> table{name, {}};
    for (std::size_t i = 0; i < N; ++i)
        table.cases[i] = cases[i];
    return table;
}

namespace detail {
template <typename E> constexpr auto declaredCases() {
    if constexpr (requires { enumCasesOf(E{}); })
        return enumCasesOf(E{}).cases;
    else
        return false;
}
template <typename E> constexpr std::string_view declaredName() {
    if constexpr (requires { enumCasesOf(E{}); })
        return enumCasesOf(E{}).name;
    else
        return "enumeration";
}
} // namespace detail

// Specialise with the case table, or declare enumCasesOf() beside the enumeration.
template <typename E> inline constexpr auto enumCases = detail::declaredCases<E>();

template <typename E> inline constexpr std::string_view enumName = detail::declaredName<E>();

template <typename E>
concept RawEnum = std::is_enum_v<E> && !std::is_same_v<std::remove_cv_t<decltype(enumCases<E>)>, bool>;

template <RawEnum E> QString rawValue(E value) {
    for (const auto& c : enumCases<E>)
        if (c.value == value)
            return QString::fromLatin1(c.raw.data(), qsizetype(c.raw.size()));
    return {};
}

namespace detail {
// Whether a text is exactly a raw value. Raw values are short: comparing them here, length first,
// costs less than the call a comparison of strings makes.
inline bool isRawValue(QStringView text, std::string_view raw) {
    if (text.size() != qsizetype(raw.size()))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() != char16_t(static_cast<unsigned char>(raw[std::size_t(i)])))
            return false;
    return true;
}
} // namespace detail

// The case whose raw value is exactly the text (case-sensitive, no trimming).
template <RawEnum E> std::optional<E> fromRawValue(QStringView text) {
    for (const auto& c : enumCases<E>)
        if (detail::isRawValue(text, c.raw))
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
