/*
 * Keeps the description a second time as a std::string, so that what() returns a pointer valid as
 * long as the error.
 */
#include "HTTP/Transport.h"

namespace corvane::platform::http {

TransportError::TransportError(Kind kind, QString description)
    : m_kind(kind), m_description(std::move(description)), m_what(m_description.toStdString()) {}

Transport::~Transport() = default;

} // namespace corvane::platform::http
