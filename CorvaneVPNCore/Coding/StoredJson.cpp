#include "Coding/StoredJson.h"

#include <QtCore/private/qjson_p.h>

#include <algorithm>
#include <cstring>

// The layout read here is Qt's own and may change in any release: check it against the new
// version's qcborvalue_p.h and qjson_p.h before widening this.
static_assert(QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0),
              "StoredJson reads Qt 6.4's JSON storage");

namespace corvane::coding {

namespace {

const QCborContainerPrivate* storage(const void* opaque) {
    return static_cast<const QCborContainerPrivate*>(opaque);
}

int sign(int order) {
    return (order > 0) - (order < 0);
}

} // namespace

StoredMembers::StoredMembers(const QJsonObject& object) : m_size(object.size()) {
    // Only a member leads to the storage; an empty object has no key to compare.
    if (m_size > 0)
        m_storage = QJsonPrivate::Value::container(*object.constBegin());
}

int StoredMembers::compareKey(qsizetype index, QLatin1StringView key) const {
    const QCborContainerPrivate* d = storage(m_storage);
    const QtCbor::Element& element = d->elements.at(2 * index);
    const QtCbor::ByteData* bytes = d->byteData(element);
    if (!bytes)
        return key.isEmpty() ? 0 : -1;
    if (element.flags & QtCbor::Element::StringIsUtf16)
        return sign(QtPrivate::compareStrings(bytes->asStringView(), key));
    // Latin-1 or UTF-8: against ASCII, both order by their bytes as code points do.
    const qsizetype common = std::min(bytes->len, key.size());
    if (const int order = std::memcmp(bytes->byte(), key.data(), size_t(common)))
        return sign(order);
    return (bytes->len > key.size()) - (bytes->len < key.size());
}

StoredValue::StoredValue(const QJsonValueConstRef& value)
    : m_storage(QJsonPrivate::Value::container(value)), m_index(QJsonPrivate::Value::indexHelper(value)) {
    const QtCbor::Element& element = storage(m_storage)->elements.at(m_index);
    // The kinds as QJsonValue maps its storage's: anything else is undefined.
    switch (element.type) {
    case QCborValue::Null:
        m_type = QJsonValue::Null;
        break;
    case QCborValue::False:
    case QCborValue::True:
        m_type = QJsonValue::Bool;
        m_value = element.type == QCborValue::True;
        break;
    case QCborValue::Integer:
        m_type = QJsonValue::Double;
        m_integer = true;
        m_value = element.value;
        break;
    case QCborValue::Double:
        m_type = QJsonValue::Double;
        break;
    case QCborValue::String:
        m_type = QJsonValue::String;
        break;
    case QCborValue::Array:
        m_type = QJsonValue::Array;
        break;
    case QCborValue::Map:
        m_type = QJsonValue::Object;
        break;
    default:
        m_type = QJsonValue::Undefined;
        break;
    }
}

QString StoredValue::toString() const {
    return storage(m_storage)->stringAt(m_index);
}

bool StoredValue::isText(QLatin1StringView text) const {
    const QCborContainerPrivate* d = storage(m_storage);
    const QtCbor::Element& element = d->elements.at(m_index);
    const QtCbor::ByteData* bytes = d->byteData(element);
    if (!bytes)
        return text.isEmpty();
    if (element.flags & QtCbor::Element::StringIsUtf16)
        return bytes->asStringView() == text;
    return bytes->len == text.size() && std::memcmp(bytes->byte(), text.data(), size_t(text.size())) == 0;
}

} // namespace corvane::coding
