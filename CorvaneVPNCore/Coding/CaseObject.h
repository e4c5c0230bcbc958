#pragma once

#include "Coding/Json.h"

#include <initializer_list>

namespace corvane::coding {

// An enumeration with payloads is coded as an object with exactly one member, named after the
// case, whose value is an object holding the payload: {"location":{"code":"x"}}, {"smart":{}}.
struct CaseObject {
    int index;           // position of the case in the list given to read()
    QJsonObject payload; // the object under the case's name
    DecodeContext payloadContext;

    // Finds the one member that names a case (others are ignored); throws a type mismatch at the
    // object's path when there is none or more than one, and when its value is no object.
    static CaseObject read(const QJsonValue& value, std::initializer_list<const char*> cases,
                           const DecodeContext& context);
    static QJsonObject write(const char* caseName, QJsonObject payload);
};

} // namespace corvane::coding
