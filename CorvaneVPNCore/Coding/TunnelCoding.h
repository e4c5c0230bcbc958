#pragma once

// The one JSON coder of everything that crosses to the tunnel extension (saved configuration,
// start options, provider messages). Both sides must agree on its forms: dates are UTC to the
// whole second with "Z" ("2026-03-05T14:30:15Z", a fraction is dropped, and only that form is
// read), bytes are standard base64, a solidus in a string is written "\/", non-finite numbers are
// refused. Built on the project's JSON coding, so any type with a JsonCoder goes through it.

#include "Coding/Json.h"

#include <QByteArray>

namespace corvane {

class TunnelEncoder {
public:
    // Throws coding::EncodingError when the value cannot be written.
    template <typename T> QByteArray encode(const T& value) const {
        return finish(coding::encodeJson(value, options()));
    }
    static const coding::CodingOptions& options();

private:
    static QByteArray finish(const QJsonValue& value);
};

class TunnelDecoder {
public:
    // Throws coding::DecodingError naming the coding path; nothing is read partly.
    template <typename T> T decode(const QByteArray& bytes) const {
        return coding::decodeJsonBytes<T>(bytes, TunnelEncoder::options());
    }
};

// Process-wide, made on first use (safe from any thread), never reconfigured.
const TunnelEncoder& tunnelEncoder();
const TunnelDecoder& tunnelDecoder();

template <typename T> QByteArray encodeForTunnel(const T& value) {
    return tunnelEncoder().encode(value);
}

template <typename T> T decodeFromTunnel(const QByteArray& bytes) {
    return tunnelDecoder().decode<T>(bytes);
}

} // namespace corvane
