/*
 * Picks the reader for a response's status and turns header fields into decoded text.
 * readOutputCase returns an index with a type-erased payload, which Output casts back by that
 * index, so the readers must stand in the same order as the output's cases.
 */
#include "API/Runtime/ResponseDeserializer.h"

#include "API/Runtime/URICoding.h"
#include "Coding/CodingErrors.h"

namespace corvane::api::detail {

std::optional<QString> readResponseHeader(const platform::http::HeaderFields& fields, const QString& name) {
    const QStringList values = fields.values(name);
    if (values.isEmpty())
        return std::nullopt;
    // Two fields "a%20b" and "c" give "a b, c".
    std::optional<QString> decoded = percentDecode(values.join(QStringLiteral(", ")));
    if (!decoded)
        throw coding::DecodingError(coding::DecodingError::Kind::dataCorrupted, name,
                                    QStringLiteral("The header value is not a valid percent-encoded text."));
    return decoded;
}

ReadCase readOutputCase(const platform::http::Response& response,
                        const std::optional<platform::http::Body>& body,
                        const std::optional<QByteArray>& bytes, const ClientConfiguration& configuration,
                        std::span<const CaseReader> readers) {
    for (std::size_t index = 0; index < readers.size(); ++index) {
        if (readers[index].status == response.status)
            return {index, response.status, readers[index].read(response, body, bytes, configuration)};
    }
    // One past the last reader is the index Output gives Undocumented: with three readers, 3.
    return {readers.size(), response.status,
            std::make_shared<const Undocumented>(Undocumented{response.status, response.headerFields, body})};
}

} // namespace corvane::api::detail
