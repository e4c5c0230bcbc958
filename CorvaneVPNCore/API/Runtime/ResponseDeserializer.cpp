#include "API/Runtime/ResponseDeserializer.h"

#include "API/Runtime/URICoding.h"
#include "Coding/CodingErrors.h"

namespace corvane::api::detail {

std::optional<QString> readResponseHeader(const platform::http::HeaderFields& fields, const QString& name) {
    const QStringList values = fields.values(name);
    if (values.isEmpty())
        return std::nullopt;
    std::optional<QString> decoded = percentDecode(values.join(QStringLiteral(", ")));
    if (!decoded)
        throw coding::DecodingError(coding::DecodingError::Kind::dataCorrupted, name,
                                    QStringLiteral("The header value is not a valid percent-encoded text."));
    return decoded;
}

} // namespace corvane::api::detail
