/*
 * Keeps header fields as a flat list of name and value pairs and answers lookups by scanning it
 * from the front. Each comparison of names goes through sameName, which ignores case, while values
 * are compared exactly. The order of the list matters: it decides which value is the first and
 * whether two lists are equal. Adding a field checks nothing, so isValidName and isValidValue have
 * to be called separately, as NetworkTransport does before it sends.
 */
#include "HTTP/HeaderFields.h"

namespace corvane::platform::http {

namespace {

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> HeaderFields::value(QStringView name) const {
    for (const HeaderField& field : m_fields)
        if (sameName(field.name, name))
            return field.value;
    return std::nullopt;
}

QStringList HeaderFields::values(QStringView name) const {
    QStringList out;
    for (const HeaderField& field : m_fields)
        if (sameName(field.name, name))
            out.append(field.value);
    return out;
}

bool HeaderFields::contains(QStringView name) const {
    return value(name).has_value();
}

void HeaderFields::set(const QString& name, const QString& value) {
    qsizetype first = -1;
    // The index stays put after a removal, because the next field slides into its place. With X:
    // 1, Y: 2, x: 3, setting x to 9 leaves x: 9, Y: 2, in the caller's spelling of the name.
    for (qsizetype i = 0; i < m_fields.size();) {
        if (!sameName(m_fields[i].name, name)) {
            ++i;
        } else if (first < 0) {
            first = i;
            m_fields[i] = {name, value};
            ++i;
        } else {
            m_fields.removeAt(i);
        }
    }
    if (first < 0)
        m_fields.append({name, value});
}

void HeaderFields::append(const QString& name, const QString& value) {
    m_fields.append({name, value});
}

void HeaderFields::remove(QStringView name) {
    m_fields.removeIf([name](const HeaderField& field) { return sameName(field.name, name); });
}

bool HeaderFields::isValidName(QStringView name) {
    if (name.isEmpty())
        return false;
    static const QString separators = QStringLiteral("!#$%&'*+-.^_`|~");
    for (QChar c : name) {
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alnum && !separators.contains(c))
            return false;
    }
    return true;
}

// An empty value is valid. Characters above 0xFF are refused because the transport writes values
// as Latin-1, which can't hold them.
bool HeaderFields::isValidValue(QStringView value) {
    for (QChar c : value)
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F || c.unicode() > 0xFF)
            return false;
    return true;
}

bool operator==(const HeaderFields& a, const HeaderFields& b) {
    if (a.m_fields.size() != b.m_fields.size())
        return false;
    for (qsizetype i = 0; i < a.m_fields.size(); ++i)
        if (!sameName(a.m_fields[i].name, b.m_fields[i].name) || a.m_fields[i].value != b.m_fields[i].value)
            return false;
    return true;
}

} // namespace corvane::platform::http
