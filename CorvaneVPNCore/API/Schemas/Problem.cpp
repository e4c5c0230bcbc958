/*
 * Reads and writes the validation messages of a problem, with one shared reader behind a lenient
 * and a strict way of decoding.
 */
#include "API/Schemas/Problem.h"

#include "Problems/ProblemErrors.h"

namespace corvane::coding {

using corvane::Components::Schemas::Problem;

std::optional<Problem::ErrorsPayload>
JsonCoder<Problem::ErrorsPayload>::decodeIfReadable(const QJsonValue& value, const DecodeContext&) {
    // The reader's empty result means an unusable shape.
    if (auto messages = readProblemErrors(value))
        return Problem::ErrorsPayload{std::move(*messages)};
    return std::nullopt;
}

Problem::ErrorsPayload JsonCoder<Problem::ErrorsPayload>::decode(const QJsonValue& value,
                                                                 const DecodeContext& context) {
    if (auto errors = decodeIfReadable(value, context))
        return std::move(*errors);
    // Must not come back: no return follows, and running off the end would be undefined behaviour.
    context.fail(DecodingError::Kind::typeMismatch,
                 QStringLiteral("Expected an object of texts or lists of texts."));
}

QJsonValue JsonCoder<Problem::ErrorsPayload>::encode(const Problem::ErrorsPayload& value,
                                                     const EncodeContext& context) {
    // Writes the map itself, without an "additionalProperties" key.
    return JsonCoder<QHash<QString, QString>>::encode(value.additionalProperties, context);
}

} // namespace corvane::coding
