#pragma once

// A JSON object with any members, kept whole: every member is one entry of additionalProperties.
// With QJsonObject the entries are `json` values; with a map of texts every member must be a text.
// A QJsonValue holds every whole number within the 64-bit range as an integer and anything
// else as a floating-point number, which is exactly how a `json` value reads a number.

#include "Coding/Json.h"

namespace corvane::coding {

template <typename Map> struct FreeFormObject {
    Map additionalProperties;

    bool operator==(const FreeFormObject&) const = default;
};

template <typename Map> struct JsonCoder<FreeFormObject<Map>> {
    static FreeFormObject<Map> decode(const QJsonValue& value, const DecodeContext& context) {
        return {JsonCoder<Map>::decode(value, context)};
    }
    static QJsonValue encode(const FreeFormObject<Map>& value, const EncodeContext& context) {
        return JsonCoder<Map>::encode(value.additionalProperties, context);
    }
};

} // namespace corvane::coding
