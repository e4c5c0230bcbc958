#pragma once

#include "Coding/Json.h"

namespace corvane::api {

// The client's coders. Request bodies are written sorted and indented with slashes escaped
// (coding::requestBodyLayout); dates are written with fractional seconds and read with or
// without them, which is what FlexibleISO8601Transcoder does.
struct ClientConfiguration {
    coding::CodingOptions coding{coding::DateStyle::fractionalSeconds};
};

} // namespace corvane::api
