/*
 * Converts variants to JSON and back by recursing through lists and maps. In toJson() and
 * fromJson() one unreadable element makes the whole value absent, whereas the two map functions
 * drop just the top-level member that holds it. Types are not kept exactly: an Int goes out as a
 * 64-bit integer and comes back as one.
 */
#include "TunnelProvider/PropertyListJson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace corvane::platform::PropertyListJson {

namespace {

const QString kData = QStringLiteral("$data");

} // namespace

// Matches the exact stored type and converts nothing else. An invalid variant, a QStringList or an
// unsigned 64-bit integer is therefore absent, even where Qt could convert it.
std::optional<QJsonValue> toJson(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QJsonValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return QJsonValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QJsonValue(value.toDouble());
    case QMetaType::QString:
        return QJsonValue(value.toString());
    case QMetaType::QByteArray:
        // The wrapper object tells bytes from text: the two bytes "Hi" become {"$data":"SGk="},
        // while the text "Hi" stays a plain string.
        return QJsonValue(QJsonObject{{kData, QString::fromLatin1(value.toByteArray().toBase64())}});
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& element : value.toList()) {
            const auto json = toJson(element);
            // One bad element fails the list, since leaving it out would shift the positions of
            // those after it.
            if (!json)
                return std::nullopt;
            array.append(*json);
        }
        return QJsonValue(array);
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            const auto json = toJson(it.value());
            if (!json)
                return std::nullopt;
            object.insert(it.key(), *json);
        }
        return QJsonValue(object);
    }
    default:
        return std::nullopt;
    }
}

// Null and undefined reach the default case and are absent, which also fails each list or map
// around them.
std::optional<QVariant> fromJson(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return QVariant(value.toBool());
    case QJsonValue::Double: {
        const QVariant number = value.toVariant(); // integers stay integers
        return number;
    }
    case QJsonValue::String:
        return QVariant(value.toString());
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& element : value.toArray()) {
            const auto read = fromJson(element);
            if (!read)
                return std::nullopt;
            list.append(*read);
        }
        return QVariant(list);
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        // Only an object with this single member is read as bytes; with a second member beside it,
        // it is an ordinary map.
        if (object.size() == 1 && object.contains(kData)) {
            const QJsonValue text = object.value(kData);
            if (!text.isString())
                return std::nullopt;
            const auto decoded = QByteArray::fromBase64Encoding(text.toString().toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return std::nullopt;
            return QVariant(*decoded);
        }
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const auto read = fromJson(it.value());
            if (!read)
                return std::nullopt;
            map.insert(it.key(), *read);
        }
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

// Drops a member whole when something nested in it can't be converted: {"a": 1, "b": [invalid]}
// gives {"a": 1}.
QJsonObject mapToJson(const QVariantMap& map) {
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        if (const auto json = toJson(it.value()))
            object.insert(it.key(), *json);
    return object;
}

// Drops by the same rule on reading, so {"a": 1, "b": [null]} gives a map with only "a". An empty
// object gives an empty map.
QVariantMap mapFromJson(const QJsonObject& object) {
    QVariantMap map;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (const auto read = fromJson(it.value()))
            map.insert(it.key(), *read);
    return map;
}

} // namespace corvane::platform::PropertyListJson
