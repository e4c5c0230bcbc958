/*
 * Composes the cause text from both content types; the base class is initialised before the
 * members, so it reads the strings before they are moved from.
 */
#include "HTTP/RuntimeErrors.h"

namespace corvane::platform::http {

UnexpectedContentTypeError::UnexpectedContentTypeError(QString expected, QString received)
    : RuntimeError(QStringLiteral("Unexpected content type, expected: ") + expected +
                   QStringLiteral(", received: ") + received),
      m_expected(std::move(expected)), m_received(std::move(received)) {}

} // namespace corvane::platform::http
