/*
 * Decodes the body through the shared data envelope and turns a decoding error into an absent
 * value.
 */
#include "Shell/AppVersions.h"

#include "API/Schemas/Envelopes.h"

namespace corvane {

std::optional<AppVersions> AppVersions::fromResponseBody(const QByteArray& body) {
    try {
        return coding::decodeJsonBytes<Components::Schemas::Data<AppVersions>>(body).data;
    } catch (const coding::DecodingError&) {
        return std::nullopt;
    }
}

} // namespace corvane
