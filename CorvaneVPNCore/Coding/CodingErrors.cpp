/*
 * Builds each exception's full text at construction, so what() only hands out a pointer into a
 * stored string.
 */
#include "Coding/CodingErrors.h"

namespace corvane::coding {

DecodingError::DecodingError(Kind kind, QString codingPath, QString description)
    : m_kind(kind), m_codingPath(std::move(codingPath)), m_description(std::move(description)) {
    // Uses the members because the parameters have been moved from; path "a.b" and description "x"
    // give "a.b: x".
    m_what = (m_codingPath.isEmpty() ? m_description : m_codingPath + QStringLiteral(": ") + m_description)
                 .toStdString();
}

EncodingError::EncodingError(QString description) : m_description(std::move(description)) {
    m_what = m_description.toStdString();
}

} // namespace corvane::coding
