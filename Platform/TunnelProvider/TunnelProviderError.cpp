/*
 * Builds the error and keeps its description as a std::string for what().
 */
#include "TunnelProvider/TunnelProviderError.h"

namespace corvane::platform {

// m_what is made from m_description, as the parameter has been moved from; this relies on the
// members' declaration order.
TunnelProviderError::TunnelProviderError(Kind kind, QString description)
    : m_kind(kind), m_description(std::move(description)), m_what(m_description.toStdString()) {}

} // namespace corvane::platform
