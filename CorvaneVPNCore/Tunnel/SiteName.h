#pragma once

// Turns what a user typed or pasted as a site (a bare domain, an address with scheme, port or
// path, stray spaces, capitals, a final dot) into the plain lower-case host name the service
// expects, or nothing when the text names no site.

#include <QString>

#include <optional>

namespace corvane::SiteName {

inline const QString allowedCharacters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789-.");

std::optional<QString> normalized(const QString& text);

} // namespace corvane::SiteName
