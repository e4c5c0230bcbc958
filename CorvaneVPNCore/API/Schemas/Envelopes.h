#pragma once

// Most success bodies wrap their result in {"data": …}. The three envelope families are
// templates over the payload; each named envelope (DataUser, DataListLocation, …) is an alias
// declared beside its payload schema.

#include "API/Schemas/Schema.h"

namespace corvane::Components::Schemas {

// {"data": X}; "data" is required.
template <typename X> struct Data {
    using DataPayload = X;
    X data{};

    static constexpr auto jsonFields() { return fieldList(field("data", &Data::data)); }
    bool operator==(const Data&) const = default;
};

// {"data": [X, …]}; "data" is required and may be empty.
template <typename X> struct DataList {
    using DataPayload = X;
    QList<X> data;

    static constexpr auto jsonFields() { return fieldList(field("data", &DataList::data)); }
    bool operator==(const DataList&) const = default;
};

// {"data": X}, {"data": null} or {}; written as {} when there is no payload.
template <typename X> struct DataNullable {
    using DataPayload = X;
    std::optional<X> data;

    static constexpr auto jsonFields() { return fieldList(field("data", &DataNullable::data)); }
    bool operator==(const DataNullable&) const = default;
};

// The identifier an operation reports back.
struct IDResult {
    QString id;

    static constexpr auto jsonFields() { return fieldList(field("id", &IDResult::id)); }
    bool operator==(const IDResult&) const = default;
};

using DataIDResult = Data<IDResult>;

// The options of a passkey ceremony, kept exactly as the service sends them.
using DataOptions = Data<JsonObjectPayload>;

} // namespace corvane::Components::Schemas
