#include "Coding/PrettyJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane::coding {

QByteArray serializePrettyJson(const QJsonValue& value) {
    QByteArray text;
    if (value.isObject()) {
        text = QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented);
    } else if (value.isArray()) {
        text = QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented);
    } else {
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        text = wrapped.mid(1, wrapped.size() - 2);
    }
    if (text.endsWith('\n'))
        text.chop(1);
    // Outside strings JSON text has no "/", so every one of them is inside a string.
    return text.replace("/", "\\/");
}

} // namespace corvane::coding
