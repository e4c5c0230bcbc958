/*
 * Holds the tunnel coder's shared settings: one set of options serves encoder and decoder alike,
 * so their date forms cannot drift apart, while slash escaping is applied only on writing.
 */
#include "Coding/TunnelCoding.h"

namespace corvane {

const coding::CodingOptions& TunnelEncoder::options() {
    static const coding::CodingOptions tunnelOptions{coding::DateStyle::wholeSeconds};
    return tunnelOptions;
}

QByteArray TunnelEncoder::finish(const QJsonValue& value) {
    return coding::serializeJson(value, {.escapedSlashes = true});
}

const TunnelEncoder& tunnelEncoder() {
    static const TunnelEncoder encoder;
    return encoder;
}

const TunnelDecoder& tunnelDecoder() {
    static const TunnelDecoder decoder;
    return decoder;
}

} // namespace corvane
