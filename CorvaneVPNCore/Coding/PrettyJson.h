#pragma once

#include <QByteArray>
#include <QJsonValue>

namespace corvane::coding {

// The service API's request bodies as they go on the wire: object keys in ascending order,
// indented with line breaks, and every "/" written "\/".
QByteArray serializePrettyJson(const QJsonValue& value);

} // namespace corvane::coding
