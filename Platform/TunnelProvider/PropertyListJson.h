#pragma once

// Property-list values (Boolean, number, text, bytes, list, map) in JSON: bytes become
// {"$data": "<base64>"}, everything else its plain JSON form.

#include <QJsonValue>
#include <QVariant>

#include <optional>

namespace corvane::platform::PropertyListJson {

// Absent for a value that is no property list.
std::optional<QJsonValue> toJson(const QVariant& value);
// Absent for JSON that holds a null or a malformed bytes object.
std::optional<QVariant> fromJson(const QJsonValue& value);

QJsonObject mapToJson(const QVariantMap& map);      // values that are no property list are left out
QVariantMap mapFromJson(const QJsonObject& object); // members that don't read are left out

} // namespace corvane::platform::PropertyListJson
