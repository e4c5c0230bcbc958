#pragma once

// What every schema of the service API is built from. A schema is a struct with public members
// in ascending order of their JSON keys, a static jsonFields() table naming each member's key,
// and a defaulted operator==; its nested enumerations declare their raw values with
// enumCasesOf(). Reading, writing, equality and hashing all come from that one declaration.

#include "Coding/FreeFormObject.h"
#include "Coding/Hashing.h"
#include "Coding/Json.h"
#include "Coding/OneOf.h"
#include "Coding/RawValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <tuple>
#include <variant>

namespace corvane::Components::Schemas {

using coding::discriminatedBy;
using coding::field;
using coding::fieldList;

// A free-form object of `json` values.
using JsonObjectPayload = coding::FreeFormObject<QJsonObject>;

// The currencies of the service, shared by the many currency enumerations (each its own type,
// with cases ngn … zar): their raw values are the upper-case ISO 4217 codes.
template <typename E> constexpr auto currencyCases(std::string_view name) {
    return caseTable<E>(name, {{E::ngn, "NGN"},
                               {E::usd, "USD"},
                               {E::gbp, "GBP"},
                               {E::eur, "EUR"},
                               {E::ghs, "GHS"},
                               {E::kes, "KES"},
                               {E::zar, "ZAR"}});
}

// Other value sets that many records repeat, each record with an enumeration of its own.
template <typename E> constexpr auto intervalCases(std::string_view name) {
    return caseTable<E>(name, {{E::month, "month"}, {E::year, "year"}});
}

template <typename E> constexpr auto planCodeCases(std::string_view name) {
    return caseTable<E>(name, {{E::standard, "standard"}, {E::plus, "plus"}, {E::teams, "teams"}});
}

template <typename E> constexpr auto teamRoleCases(std::string_view name) {
    return caseTable<E>(name, {{E::owner, "owner"}, {E::admin, "admin"}, {E::member, "member"}});
}

template <typename T>
concept SchemaValue = coding::JsonRecord<T> || coding::JsonOneOf<T>;

// Found by QHash and QSet through ADL. No default seed: Qt forwards a one-argument qHash itself,
// and a second way to call this one would be ambiguous.
template <SchemaValue T> std::size_t qHash(const T& value, std::size_t seed) {
    return coding::hashValue(value, seed);
}

} // namespace corvane::Components::Schemas

namespace corvane::coding {

template <typename Map> std::size_t qHash(const FreeFormObject<Map>& value, std::size_t seed) {
    return hashValue(value, seed);
}

} // namespace corvane::coding
