#pragma once

// The project's one JSON coding. A type becomes codable in one of three ways:
//  - a record lists its members once, either as a specialisation
//      template <> inline constexpr auto corvane::coding::jsonFields<APIProblem> = fieldList(
//          field("type", &APIProblem::type), field("title", &APIProblem::title), ...);
//    or, for a nested or templated record, as a static member function of the record
//      static constexpr auto jsonFields() { return coding::fieldList(field("id", &Device::id), ...); }
//  - an enumeration with text raw values declares enumCases (see RawValue.h);
//  - anything else specialises JsonCoder<T> with decode() and encode().
// Rules: absent and null optionals read as absent and are left out when written; a value of the
// wrong JSON kind is an error even for an optional; unknown members are ignored; integers are
// exact 64-bit; dates are RFC 3339 text, or numbers of seconds where the options say so (see
// DateStyle).

#include "Coding/CodingErrors.h"
#include "Coding/InternetDate.h"
#include "Coding/RawValue.h"
#include "Coding/ReferenceDate.h"
#include "Coding/StoredJson.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <array>
#include <optional>
#include <type_traits>
#include <utility>

namespace corvane::coding {

enum class DateStyle {
    fractionalSeconds,         // the service API: "…:15.250Z"
    wholeSeconds,              // the tunnel channel: "…:15Z", and only that form is read
    secondsSinceReferenceDate, // the platform's default coder: 794413815.25 (see ReferenceDate.h)
};

struct CodingOptions {
    DateStyle dates = DateStyle::fractionalSeconds;
};

// The platform's JSON coder in its default settings, used by every record that the programs keep
// in the app group: dates are numbers of seconds since the reference date.
inline constexpr CodingOptions platformDefaultCoding{DateStyle::secondsSinceReferenceDate};

// Where a value sits in the document; a chain on the stack, turned into text only for errors.
struct CodingPath {
    const CodingPath* parent = nullptr;
    QAnyStringView key;
    qsizetype index = -1;

    CodingPath child(QAnyStringView k) const { return {this, k, -1}; }
    CodingPath element(qsizetype i) const { return {this, {}, i}; }
    QString text() const;
};

struct DecodeContext {
    const CodingOptions& options;
    CodingPath path;

    DecodeContext at(QAnyStringView key) const { return {options, path.child(key)}; }
    DecodeContext at(qsizetype index) const { return {options, path.element(index)}; }
    [[noreturn]] void fail(DecodingError::Kind kind, const QString& description) const;
};

struct EncodeContext {
    const CodingOptions& options;
};

template <typename T>
struct JsonCoder; // specialise: static T decode(const QJsonValue&, const DecodeContext&);
                  //             static QJsonValue encode(const T&, const EncodeContext&);

// ---- records -------------------------------------------------------------------------------

template <typename T, typename M> struct Field {
    const char* key;
    M T::*member;
};

template <typename T, typename M> constexpr Field<T, M> field(const char* key, M T::*member) {
    return {key, member};
}

// A member table: the fields in order. Not a std::tuple: every includer of a record's header
// builds its table, and a tuple's constructors cost each one many times what this costs.
template <std::size_t I, typename F> struct FieldSlot { F field; };
template <typename Indices, typename... F> struct FieldSlots;
template <std::size_t... I, typename... F>
struct FieldSlots<std::index_sequence<I...>, F...> : FieldSlot<I, F>... {};
template <typename... F> struct FieldList : FieldSlots<std::index_sequence_for<F...>, F...> {
    static constexpr std::size_t size = sizeof...(F);
};

template <typename... F> constexpr FieldList<F...> fieldList(F... fields) {
    return {{{fields}...}};
}

// The field at I of a table.
template <std::size_t I, typename F> constexpr const F& fieldAt(const FieldSlot<I, F>& slot) {
    return slot.field;
}

// `fn(fields...)`, as std::apply does for a tuple.
template <typename Fn, std::size_t... I, typename... F>
constexpr decltype(auto) applyFields(Fn&& fn, const FieldSlots<std::index_sequence<I...>, F...>& fields) {
    return std::forward<Fn>(fn)(static_cast<const FieldSlot<I, F>&>(fields).field...);
}

template <typename T> inline constexpr bool jsonFields = false; // specialise with fieldList(field(...), ...)

namespace detail {
template <typename T> constexpr auto declaredFields() {
    if constexpr (requires { T::jsonFields(); })
        return T::jsonFields();
    else
        return jsonFields<T>;
}
} // namespace detail

// The member table of a record, however it was declared.
template <typename T> inline constexpr auto recordFields = detail::declaredFields<T>();

template <typename T>
concept JsonRecord = !std::is_same_v<std::remove_cv_t<decltype(recordFields<T>)>, bool>;

// The JSON keys of a record in declaration order (its coding keys).
template <JsonRecord T> QStringList codingKeys() {
    return applyFields([](const auto&... fields) { return QStringList{QString::fromLatin1(fields.key)...}; },
                       recordFields<T>);
}

// The coding key of a record named exactly by the text, if any.
template <JsonRecord T> std::optional<QString> codingKey(QStringView text) {
    for (const QString& key : codingKeys<T>())
        if (key == text)
            return key;
    return std::nullopt;
}

template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type { using Inner = T; };

namespace detail {
// A date the document keeps as ASCII text, read without a copy of it; absent when the text is no date
// of the style (the coder then reads a copy and names it in its error) or dates are numbers.
inline std::optional<QDateTime> dateFromAscii(QLatin1StringView text, const CodingOptions& options) {
    switch (options.dates) {
    case DateStyle::fractionalSeconds:
        return InternetDate::parse(text);
    case DateStyle::wholeSeconds:
        return InternetDate::parseWholeSeconds(text);
    case DateStyle::secondsSinceReferenceDate:
        break;
    }
    return std::nullopt;
}

// Whether an array holds exactly the texts of a list, in its order.
inline bool sameTexts(const StoredElements& elements, const QList<QString>& texts) {
    if (elements.size() != texts.size())
        return false;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const StoredValue element = elements.at(i);
        if (!element.isString() || !element.isText(QStringView(texts[i])))
            return false;
    }
    return true;
}

// Reads a member (or list element) that is present and not null. Texts (strings, dates, enumerations),
// booleans, integers, records and lists, most members, are read straight from the document, without a
// QJsonValue between; everything else and every wrong type goes through the coder. `previous` is the
// same member of the record before in a list, if any: a text, or a list of texts, equal to it is shared,
// not built again.
template <typename V, typename Key>
V readPresent(const StoredValue& stored, const Key& key, const DecodeContext& context,
              const V* previous = nullptr) {
    if constexpr (std::is_same_v<V, QString>) {
        if (stored.isString()) {
            if (previous && stored.isText(QStringView(*previous)))
                return *previous;
            return stored.toString();
        }
    } else if constexpr (requires { JsonCoder<V>::readsExactRawValues; }) {
        // A raw value is compared where it is stored; only a text that is none of them is copied out,
        // for the coder's error.
        if (stored.isString()) {
            for (const auto& c : enumCases<V>)
                if (stored.isText(QLatin1StringView(c.raw.data(), qsizetype(c.raw.size()))))
                    return c.value;
            return JsonCoder<V>::decodeText(stored.toString(), context.at(key));
        }
    } else if constexpr (std::is_same_v<V, QDateTime>) {
        if (stored.isString()) {
            if (const QLatin1StringView ascii = stored.asciiText(); !ascii.isNull())
                if (auto date = dateFromAscii(ascii, context.options))
                    return *date;
            return JsonCoder<V>::decodeText(stored.toString(), context.at(key));
        }
    } else if constexpr (requires { JsonCoder<V>::decodeText(QString(), context); }) {
        if (stored.isString())
            return JsonCoder<V>::decodeText(stored.toString(), context.at(key));
    } else if constexpr (std::is_same_v<V, bool>) {
        if (stored.isBool())
            return stored.toBool();
    } else if constexpr (std::is_same_v<V, qint64>) {
        if (stored.isInteger())
            return stored.toInteger();
    } else if constexpr (requires(V & out) {
                             JsonCoder<V>::decodeMembers(out, StoredMembers(stored), context);
                         }) {
        if (stored.isObject()) {
            V out{};
            JsonCoder<V>::decodeMembers(out, StoredMembers(stored), context.at(key));
            return out;
        }
    } else if constexpr (requires { JsonCoder<V>::decodeElements(StoredElements(stored), context); }) {
        if (stored.isArray()) {
            const StoredElements elements(stored);
            if constexpr (std::is_same_v<V, QList<QString>>)
                if (previous && sameTexts(elements, *previous))
                    return *previous;
            return JsonCoder<V>::decodeElements(elements, context.at(key));
        }
    }
    return JsonCoder<V>::decode(stored.toJsonValue(), context.at(key));
}
} // namespace detail

// Reads a member found in the document (or not: null) by the rules for required and optional
// members; `previous` as for detail::readPresent.
template <typename M, typename Key>
M readFound(const StoredValue* found, const Key& key, const DecodeContext& context,
            const M* previous = nullptr) {
    if constexpr (IsOptional<M>::value) {
        using Inner = typename IsOptional<M>::Inner;
        if (!found || found->isAbsent())
            return std::nullopt;
        // A coder may read a member leniently: what it cannot use counts as absent.
        if constexpr (requires { JsonCoder<Inner>::decodeIfReadable(QJsonValue(), context); })
            return JsonCoder<Inner>::decodeIfReadable(found->toJsonValue(), context.at(key));
        else
            return detail::readPresent<Inner>(*found, key, context,
                                              previous && *previous ? &**previous : nullptr);
    } else {
        if (!found)
            context.fail(DecodingError::Kind::keyNotFound,
                         QStringLiteral("No value associated with key \"%1\".").arg(key));
        if (found->isAbsent())
            context.at(key).fail(DecodingError::Kind::valueNotFound,
                                 QStringLiteral("Expected a value but found null instead."));
        return detail::readPresent<M>(*found, key, context, previous);
    }
}

// Reads one member of an object by the rules for required and optional members. The key is a
// QLatin1StringView or, faster to look up, a QString.
template <typename M, typename Key>
M readMember(const QJsonObject& object, const Key& key, const DecodeContext& context) {
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return readFound<M>(nullptr, key, context);
    const StoredValue stored(*it);
    return readFound<M>(&stored, key, context);
}

// Finds the members of a record's object in the order of the record's fields. Records declare their
// fields in the order of their keys, and an object keeps its members sorted by key, so the member
// after the last one found is nearly always the next field's: one comparison of keys finds it where
// a search of the object takes several. When that member's key comes after the field's and the one
// before it (if any) before, the field is absent. Anything else (a field declared out of order) is
// searched for.
class MemberCursor {
public:
    explicit MemberCursor(const StoredMembers& members) : m_members(members) {}

    const StoredMembers& members() const { return m_members; }
    // The index of the member of the ASCII `key`, or -1 when the object has none.
    qsizetype find(QLatin1StringView key) {
        if (m_next < m_members.size()) {
            const int order = m_members.compareKey(m_next, key);
            if (order == 0)
                return m_next++;
            if (order > 0 && (m_next == 0 || m_members.compareKey(m_next - 1, key) < 0))
                return -1;
        } else if (m_next == 0 || m_members.compareKey(m_next - 1, key) < 0) {
            return -1; // an empty object, or past its last key
        }
        const qsizetype found = m_members.search(key);
        if (found >= 0)
            m_next = found + 1;
        return found;
    }

private:
    const StoredMembers& m_members;
    qsizetype m_next = 0;
};

template <typename M>
void writeMember(QJsonObject& object, const QString& key, const M& value, const EncodeContext& context) {
    if constexpr (IsOptional<M>::value) {
        if (value)
            object.insert(key, JsonCoder<typename IsOptional<M>::Inner>::encode(*value, context));
    } else {
        object.insert(key, JsonCoder<M>::encode(value, context));
    }
}

QJsonObject requireObject(const QJsonValue& value, const DecodeContext& context);

// The keys of a record as QStrings, made once for writing its objects.
template <JsonRecord T> const auto& recordKeys() {
    static const auto keys = applyFields(
        [](const auto&... fields) {
            return std::array<QString, sizeof...(fields)>{QString::fromLatin1(fields.key)...};
        },
        recordFields<T>);
    return keys;
}

// The same keys as views of their ASCII text, which compare with an object's keys in place.
template <JsonRecord T> const auto& recordLatin1Keys() {
    static constexpr auto keys = applyFields(
        [](const auto&... fields) {
            return std::array<QLatin1StringView, sizeof...(fields)>{QLatin1StringView(fields.key)...};
        },
        recordFields<T>);
    return keys;
}

template <JsonRecord T> struct JsonCoder<T> {
    static constexpr std::size_t memberCount = std::remove_cv_t<decltype(recordFields<T>)>::size;

    static T decode(const QJsonValue& value, const DecodeContext& context) {
        T out{};
        decodeInto(out, value, context);
        return out;
    }
    // Reads into a record made with its defaults, such as one already in place in a list.
    static void decodeInto(T& out, const QJsonValue& value, const DecodeContext& context) {
        const QJsonObject object = requireObject(value, context);
        decodeMembers(out, StoredMembers(object), context);
    }
    // The same from an object's members where the document stores them. `previous` is the record before
    // in a list, if any: a text equal to its text of the same member is shared with it.
    static void decodeMembers(T& out, const StoredMembers& members, const DecodeContext& context,
                              const T* previous = nullptr) {
        readMembers(out, members, context, previous, std::make_index_sequence<memberCount>{});
    }
    static QJsonValue encode(const T& value, const EncodeContext& context) {
        QJsonObject object;
        writeMembers(object, value, context, std::make_index_sequence<memberCount>{});
        return object;
    }

private:
    template <std::size_t... I>
    static void readMembers(T& out, const StoredMembers& members, const DecodeContext& context,
                            const T* previous, std::index_sequence<I...>) {
        MemberCursor cursor(members);
        (readField<I>(out, cursor, context, previous), ...);
    }
    template <std::size_t I>
    static void readField(T& out, MemberCursor& cursor, const DecodeContext& context, const T* previous) {
        constexpr auto member = fieldAt<I>(recordFields<T>).member;
        using M = std::remove_cvref_t<decltype(out.*member)>;
        const QLatin1StringView key = recordLatin1Keys<T>()[I];
        const M* before = previous ? &(previous->*member) : nullptr;
        const qsizetype index = cursor.find(key);
        if (index < 0) {
            out.*member = readFound<M>(nullptr, key, context, before);
        } else {
            const StoredValue stored = cursor.members().value(index);
            out.*member = readFound<M>(&stored, key, context, before);
        }
    }
    template <std::size_t... I>
    static void writeMembers(QJsonObject& object, const T& value, const EncodeContext& context,
                             std::index_sequence<I...>) {
        const auto& keys = recordKeys<T>();
        (writeMember(object, keys[I], value.*(fieldAt<I>(recordFields<T>).member), context), ...);
    }
};

// ---- enumerations with raw values ----------------------------------------------------------

QString requireString(const QJsonValue& value, const DecodeContext& context);

// Coders of values that JSON carries as text also offer decodeText(), reading from the text alone.
template <RawEnum E> struct JsonCoder<E> {
    // A text reads as the case whose raw value it is, and nothing else does (an enumeration with a
    // coder of its own may read otherwise).
    static constexpr bool readsExactRawValues = true;
    static E decode(const QJsonValue& value, const DecodeContext& context) {
        return decodeText(requireString(value, context), context);
    }
    static E decodeText(const QString& text, const DecodeContext& context) {
        if (auto e = fromRawValue<E>(text))
            return *e;
        context.fail(DecodingError::Kind::dataCorrupted,
                     QStringLiteral("Cannot initialize %1 from invalid String value %2")
                         .arg(QLatin1StringView(enumName<E>.data(), qsizetype(enumName<E>.size())), text));
    }
    static QJsonValue encode(const E& value, const EncodeContext&) { return rawValue(value); }
};

// ---- scalars -------------------------------------------------------------------------------

template <> struct JsonCoder<QString> {
    static QString decode(const QJsonValue& v, const DecodeContext& c) { return requireString(v, c); }
    static QString decodeText(const QString& text, const DecodeContext&) { return text; }
    static QJsonValue encode(const QString& v, const EncodeContext&) { return v; }
};

template <> struct JsonCoder<bool> {
    static bool decode(const QJsonValue& v, const DecodeContext& c);
    static QJsonValue encode(bool v, const EncodeContext&) { return v; }
};

template <> struct JsonCoder<qint64> {
    static qint64 decode(const QJsonValue& v, const DecodeContext& c);
    static QJsonValue encode(qint64 v, const EncodeContext&) { return v; }
};

template <> struct JsonCoder<int> {
    static int decode(const QJsonValue& v, const DecodeContext& c);
    static QJsonValue encode(int v, const EncodeContext&) { return v; }
};

// Unsigned counts travel as exact JSON integers, so only those up to the largest signed 64-bit
// integer can be written; a larger value is an encoding error rather than a rounded number.
template <> struct JsonCoder<quint64> {
    static quint64 decode(const QJsonValue& v, const DecodeContext& c);
    static QJsonValue encode(quint64 v, const EncodeContext&);
};

template <> struct JsonCoder<quint16> {
    static quint16 decode(const QJsonValue& v, const DecodeContext& c);
    static QJsonValue encode(quint16 v, const EncodeContext&) { return int(v); }
};

template <> struct JsonCoder<double> {
    static double decode(const QJsonValue& v, const DecodeContext& c);
    static QJsonValue encode(double v, const EncodeContext&);
};

template <> struct JsonCoder<QDateTime> {
    static QDateTime decode(const QJsonValue& v, const DecodeContext& c);
    static QDateTime decodeText(const QString& text, const DecodeContext& c);
    static QJsonValue encode(const QDateTime& v, const EncodeContext& c);
};

template <> struct JsonCoder<QUrl> {
    static QUrl decode(const QJsonValue& v, const DecodeContext& c);
    static QJsonValue encode(const QUrl& v, const EncodeContext&) { return v.toString(QUrl::FullyEncoded); }
};

template <> struct JsonCoder<QUuid> {
    static QUuid decode(const QJsonValue& v, const DecodeContext& c);
    static QJsonValue encode(const QUuid& v, const EncodeContext&);
};

// Bytes travel as standard base64 text.
template <> struct JsonCoder<QByteArray> {
    static QByteArray decode(const QJsonValue& v, const DecodeContext& c);
    static QJsonValue encode(const QByteArray& v, const EncodeContext&) {
        return QString::fromLatin1(v.toBase64());
    }
};

// Any JSON value, kept as it is.
template <> struct JsonCoder<QJsonValue> {
    static QJsonValue decode(const QJsonValue& v, const DecodeContext&) { return v; }
    static QJsonValue encode(const QJsonValue& v, const EncodeContext&) { return v; }
};

template <> struct JsonCoder<QJsonObject> {
    static QJsonObject decode(const QJsonValue& v, const DecodeContext& c) { return requireObject(v, c); }
    static QJsonValue encode(const QJsonObject& v, const EncodeContext&) { return v; }
};

// ---- containers ----------------------------------------------------------------------------

QJsonArray requireArray(const QJsonValue& value, const DecodeContext& context);

template <typename T> struct JsonCoder<QList<T>> {
    static QList<T> decode(const QJsonValue& value, const DecodeContext& context) {
        const QJsonArray array = requireArray(value, context);
        return decodeElements(StoredElements(array), context);
    }
    // The same from an array's elements where the document stores them.
    static QList<T> decodeElements(const StoredElements& elements, const DecodeContext& context) {
        QList<T> out;
        out.reserve(elements.size());
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const StoredValue stored = elements.at(i);
            if (stored.type() == QJsonValue::Null)
                context.at(i).fail(DecodingError::Kind::valueNotFound,
                                   QStringLiteral("Expected a value but found null instead."));
            if constexpr (requires(T & element) {
                              JsonCoder<T>::decodeMembers(element, StoredMembers(stored), context, &element);
                          }) {
                if (stored.isObject()) {
                    // Read in place; the list has room for every element, so the one before stays put.
                    T& element = out.emplaceBack();
                    JsonCoder<T>::decodeMembers(element, StoredMembers(stored), context.at(i),
                                                i > 0 ? out.constData() + (i - 1) : nullptr);
                    continue;
                }
            }
            out.append(detail::readPresent<T>(stored, i, context));
        }
        return out;
    }
    static QJsonValue encode(const QList<T>& value, const EncodeContext& context) {
        QJsonArray array;
        for (const T& element : value)
            array.append(JsonCoder<T>::encode(element, context));
        return array;
    }
};

template <typename Map> struct JsonMapCoder {
    using V = typename Map::mapped_type;
    static Map decode(const QJsonValue& value, const DecodeContext& context) {
        const QJsonObject object = requireObject(value, context);
        Map out;
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), JsonCoder<V>::decode(it.value(), context.at(it.key())));
        return out;
    }
    static QJsonValue encode(const Map& value, const EncodeContext& context) {
        QJsonObject object;
        for (auto it = value.begin(); it != value.end(); ++it)
            object.insert(it.key(), JsonCoder<V>::encode(it.value(), context));
        return object;
    }
};

template <typename V> struct JsonCoder<QHash<QString, V>> : JsonMapCoder<QHash<QString, V>> {};
template <typename V> struct JsonCoder<QMap<QString, V>> : JsonMapCoder<QMap<QString, V>> {};

// ---- entry points --------------------------------------------------------------------------

template <typename T> T decodeJson(const QJsonValue& value, const CodingOptions& options = {}) {
    if (value.isNull() || value.isUndefined()) {
        if constexpr (IsOptional<T>::value)
            return std::nullopt;
        else
            throw DecodingError(DecodingError::Kind::valueNotFound, {},
                                QStringLiteral("Expected a value but found null instead."));
    } else if constexpr (IsOptional<T>::value) {
        return decodeJson<typename IsOptional<T>::Inner>(value, options);
    } else {
        return JsonCoder<T>::decode(value, DecodeContext{options, {}});
    }
}

template <typename T> QJsonValue encodeJson(const T& value, const CodingOptions& options = {}) {
    return JsonCoder<T>::encode(value, EncodeContext{options});
}

// How written JSON text is laid out. Object keys always come in ascending order; the text never
// ends in a line break.
struct JsonLayout {
    bool prettyPrinted = false;  // line breaks and indentation
    bool escapedSlashes = false; // "/" written as "\/"
};

// The service API's request bodies.
inline constexpr JsonLayout requestBodyLayout{.prettyPrinted = true, .escapedSlashes = true};

// Parses bytes as one JSON value (any kind at the top); throws DecodingError for bad JSON.
QJsonValue parseJson(const QByteArray& bytes);
// Text of a value of any kind; compact unless the layout asks otherwise.
QByteArray serializeJson(const QJsonValue& value, JsonLayout layout = {});

template <typename T> T decodeJsonBytes(const QByteArray& bytes, const CodingOptions& options = {}) {
    return decodeJson<T>(parseJson(bytes), options);
}

template <typename T>
QByteArray encodeJsonBytes(const T& value, const CodingOptions& options = {}, JsonLayout layout = {}) {
    return serializeJson(encodeJson(value, options), layout);
}

} // namespace corvane::coding
