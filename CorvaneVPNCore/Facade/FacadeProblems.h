#pragma once

#include "Problems/APIProblem.h"

namespace corvane {

// A problem that the facade raises itself, with no field beyond type, title and status.
inline APIProblem facadeProblem(const char* type, const char* title, qint64 status) {
    return APIProblem(QString::fromLatin1(type), QString::fromUtf8(title), status);
}

// The service's answer could not be used.
inline APIProblem unexpectedResponse(const char* title) {
    return facadeProblem("unexpected_response", title, 500);
}

} // namespace corvane
