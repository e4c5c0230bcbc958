/*
 * Reads Qt's parsed JSON straight from its private containers. StoredMembers and StoredElements
 * take a container from the first entry of an object or array, or from a StoredValue's nested
 * pointer, and hand out StoredValues as container plus index. A StoredValue settles its kind,
 * number and nested container once, when made; text stays in the container and is compared there
 * in the encoding it was stored in. Nothing here owns a container, so changing or releasing the
 * document can leave these objects dangling.
 */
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

// An element's number and its container pointer share one union, so the flag must be tested before
// the pointer is read. Null means nothing is nested, which the views take as size 0.
const QCborContainerPrivate* nested(const QtCbor::Element& element) {
    return (element.flags & QtCbor::Element::IsContainer) ? element.container : nullptr;
}

} // namespace

StoredValue::StoredValue(const QJsonValueConstRef& value)
    : StoredValue(QJsonPrivate::Value::container(value), QJsonPrivate::Value::indexHelper(value)) {}

StoredValue::StoredValue(const void* opaque, qsizetype index) : m_storage(opaque), m_index(index) {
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
    // A fraction leaves m_value at 0 and m_integer false, so toInteger() has a meaning only after
    // isInteger().
    case QCborValue::Double:
        m_type = QJsonValue::Double;
        break;
    case QCborValue::String:
        m_type = QJsonValue::String;
        break;
    case QCborValue::Array:
        m_type = QJsonValue::Array;
        m_nested = nested(element);
        break;
    case QCborValue::Map:
        m_type = QJsonValue::Object;
        m_nested = nested(element);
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
    // Qt stores an empty string without byte data, so null here means empty text.
    if (!bytes)
        return text.isEmpty();
    if (element.flags & QtCbor::Element::StringIsUtf16)
        return bytes->asStringView() == text;
    // The bytes are ASCII or UTF-8. In UTF-8 a non-ASCII character has only bytes above 0x7F, so
    // it cannot match ASCII text and comparing bytes is enough.
    return bytes->len == text.size() && std::memcmp(bytes->byte(), text.data(), size_t(text.size())) == 0;
}

bool StoredValue::isText(QStringView text) const {
    const QCborContainerPrivate* d = storage(m_storage);
    const QtCbor::Element& element = d->elements.at(m_index);
    const QtCbor::ByteData* bytes = d->byteData(element);
    if (!bytes)
        return text.isEmpty();
    if (element.flags & QtCbor::Element::StringIsUtf16)
        return bytes->asStringView() == text;
    // ASCII has one byte per UTF-16 unit, so the lengths can be compared first. UTF-8 cannot take
    // this path: "é" is two bytes there but one unit in `text`.
    if (element.flags & QtCbor::Element::StringIsAscii) {
        if (bytes->len != text.size())
            return false;
        const char* ascii = bytes->byte();
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i].unicode() != char16_t(static_cast<unsigned char>(ascii[i])))
                return false;
        return true;
    }
    return QtPrivate::equalStrings(text, bytes->asUtf8StringView());
}

// The view points into the document. An empty string without byte data gives null too, so null
// alone does not prove that the text is non-ASCII.
QLatin1StringView StoredValue::asciiText() const {
    const QCborContainerPrivate* d = storage(m_storage);
    const QtCbor::Element& element = d->elements.at(m_index);
    if (!(element.flags & QtCbor::Element::StringIsAscii))
        return {};
    const QtCbor::ByteData* bytes = d->byteData(element);
    return bytes ? bytes->asLatin1() : QLatin1StringView();
}

QJsonValue StoredValue::toJsonValue() const {
    return QJsonPrivate::Value::fromTrustedCbor(storage(m_storage)->valueAt(m_index));
}

StoredMembers::StoredMembers(const QJsonObject& object) : m_size(object.size()) {
    // Only a member leads to the storage; an empty object has no key to compare.
    if (m_size > 0)
        m_storage = QJsonPrivate::Value::container(*object.constBegin());
}

StoredMembers::StoredMembers(const StoredValue& object) : m_storage(object.m_nested) {
    // Keys and values alternate in one flat list: three members fill six elements, with member 1's
    // key at 2 and its value at 3.
    if (m_storage)
        m_size = storage(m_storage)->elements.size() / 2;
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
    // One key is a prefix of the other, so the shorter comes first: stored "id" against "idle"
    // compares 2 with 4 and gives -1.
    return (bytes->len > key.size()) - (bytes->len < key.size());
}

// Relies on the keys being in ascending order. With five members and the match at 3: key 2 is
// smaller, so first becomes 3 and count 2; key 4 is not, so count becomes 1; key 3 is not, so
// count becomes 0 and first stays 3.
qsizetype StoredMembers::search(QLatin1StringView key) const {
    // The first key not before `key`, by the same halving as QJsonObject's lookup.
    qsizetype first = 0;
    qsizetype count = m_size;
    while (count > 0) {
        const qsizetype half = count / 2;
        if (compareKey(first + half, key) < 0) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    // When every key sorts before `key`, first ends at m_size, so the bound must be tested before
    // a key is read.
    return first < m_size && compareKey(first, key) == 0 ? first : -1;
}

StoredElements::StoredElements(const QJsonArray& array) : m_size(array.size()) {
    if (m_size > 0)
        m_storage = QJsonPrivate::Value::container(*array.constBegin());
}

StoredElements::StoredElements(const StoredValue& array) : m_storage(array.m_nested) {
    if (m_storage)
        m_size = storage(m_storage)->elements.size();
}

} // namespace corvane::coding
