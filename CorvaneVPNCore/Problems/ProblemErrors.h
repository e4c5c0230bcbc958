#pragma once

#include <QHash>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace corvane {

// The messages by field name of a problem document's "errors" member. Each member may be a text or
// a list of texts, of which the first is kept (an empty list gives no entry). Null or missing gives
// absent, and so does any other shape: a malformed "errors" never costs the rest of the problem.
std::optional<QHash<QString, QString>> readProblemErrors(const QJsonValue& errors);

} // namespace corvane
