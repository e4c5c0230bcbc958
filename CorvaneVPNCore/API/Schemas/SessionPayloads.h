#pragma once

// The request body that names a session by its refresh token.

#include "API/Schemas/Schema.h"

namespace corvane::Components::Schemas {

// {"refreshToken": …}: the body of refreshSession and logout.
struct RefreshSessionPayload {
    QString refreshToken;

    static constexpr auto jsonFields() {
        return std::make_tuple(field("refreshToken", &RefreshSessionPayload::refreshToken));
    }
    bool operator==(const RefreshSessionPayload&) const = default;
};

} // namespace corvane::Components::Schemas
