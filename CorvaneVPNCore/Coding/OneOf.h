#pragma once

// A closed choice between records, picked by the text of one member (the discriminator) that
// every alternative also carries as a field of its own. The union is a struct holding a variant
// and naming its discriminator and the value of each alternative, in variant order:
//
//   struct SignInResult {
//       std::variant<Authenticated, MfaRequired> value;
//       static constexpr auto jsonOneOf() {
//           return discriminatedBy("status", {"authenticated", "mfa_required"});
//       }
//       bool operator==(const SignInResult&) const = default;
//   };
//
// Reading takes the discriminator as a required text, then reads the whole object as the
// alternative it names; a value naming no alternative is a missing key. Writing writes the
// alternative as it is, its own discriminator field included.

#include "Coding/Json.h"

#include <array>
#include <utility>
#include <variant>

namespace corvane::coding {

template <std::size_t N> struct OneOfTable {
    const char* key;
    std::array<const char*, N> values;
};

template <std::size_t N>
constexpr OneOfTable<N> discriminatedBy(const char* key, const char* const (&values)[N]) {
    OneOfTable<N> table{key, {}};
    for (std::size_t i = 0; i < N; ++i)
        table.values[i] = values[i];
    return table;
}

template <typename T>
concept JsonOneOf = requires(const T& t) {
    T::jsonOneOf();
    t.value.index();
};

template <JsonOneOf T> struct JsonCoder<T> {
    using Variant = decltype(T::value);
    static constexpr auto table = T::jsonOneOf();
    static_assert(table.values.size() == std::variant_size_v<Variant>,
                  "one discriminator value per alternative");

    static T decode(const QJsonValue& value, const DecodeContext& context) {
        const QJsonObject object = requireObject(value, context);
        const QString discriminator = readMember<QString>(object, QLatin1StringView(table.key), context);
        for (std::size_t i = 0; i < table.values.size(); ++i)
            if (discriminator == QLatin1StringView(table.values[i]))
                return decodeAlternative(i, value, context, std::make_index_sequence<table.values.size()>{});
        context.fail(
            DecodingError::Kind::keyNotFound,
            QStringLiteral("The oneOf structure does not contain the provided discriminator value '%1'.")
                .arg(discriminator));
    }

    static QJsonValue encode(const T& value, const EncodeContext& context) {
        return std::visit(
            [&](const auto& alternative) {
                return JsonCoder<std::remove_cvref_t<decltype(alternative)>>::encode(alternative, context);
            },
            value.value);
    }

private:
    template <std::size_t... I>
    static T decodeAlternative(std::size_t index, const QJsonValue& value, const DecodeContext& context,
                               std::index_sequence<I...>) {
        std::optional<T> out;
        (void)((index == I ? (out = T{Variant(
                                  std::in_place_index<I>,
                                  JsonCoder<std::variant_alternative_t<I, Variant>>::decode(value, context))},
                              true)
                           : false) ||
               ...);
        return std::move(*out);
    }
};

} // namespace corvane::coding
