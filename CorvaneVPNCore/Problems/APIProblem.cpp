/*
 * Builds, compares, hashes and converts to and from JSON the error that a failed service call is
 * reported as. Decoding reads the members one by one and hands them to the constructor, which also
 * fixes the exception text. Equality and hashing cover the same eight fields, so equal problems
 * hash alike; a new field belongs in both, and in the coder.
 */
#include "Problems/APIProblem.h"

#include "Problems/ProblemErrors.h"

#include <QHashFunctions>

namespace corvane {

namespace {

// Absence and presence hash differently, so an absent value never collides with an empty one.
template <typename T> size_t hashOptional(const std::optional<T>& value, size_t seed) {
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

// Independent of the order of the entries.
size_t hashMessages(const std::optional<QHash<QString, QString>>& errors, size_t seed) {
    // Absent and present but empty stay apart here too, as they do in the comparison.
    if (!errors)
        return qHashMulti(seed, false);
    // Two equal QHash objects may iterate in different orders, so the entry hashes are summed,
    // which gives the same total in any order. Overflow just wraps, as size_t is unsigned.
    size_t entries = 0;
    for (auto it = errors->begin(); it != errors->end(); ++it)
        entries += qHashMulti(0, it.key(), it.value());
    // The caller's seed comes in only here; the entries above are hashed with seed 0.
    return qHashMulti(seed, true, entries);
}

} // namespace

// The text is built from this->type because the parameter of the same name has already been moved
// from. That works only while m_what is declared after type, since members are initialised in
// declaration order. A type of "plan_expired" gives "API problem plan_expired".
APIProblem::APIProblem(QString type, QString title, qint64 status, std::optional<QString> detail,
                       std::optional<QString> instance, std::optional<QHash<QString, QString>> errors,
                       std::optional<qint64> estimatedSeconds, std::optional<QString> link)
    : type(std::move(type)), title(std::move(title)), status(status), detail(std::move(detail)),
      instance(std::move(instance)), errors(std::move(errors)), estimatedSeconds(estimatedSeconds),
      link(std::move(link)), m_what(("API problem " + this->type).toStdString()) {}

// The exception text is left out: it keeps the type given at construction, even if the public
// field is changed later.
bool APIProblem::operator==(const APIProblem& other) const {
    return type == other.type && title == other.title && status == other.status && detail == other.detail &&
           instance == other.instance && errors == other.errors &&
           estimatedSeconds == other.estimatedSeconds && link == other.link;
}

size_t qHash(const APIProblem& problem, size_t seed) {
    // Each result seeds the next step, so the position of a value counts: the same text in detail
    // and in instance leads to different seeds along the way.
    size_t h = qHashMulti(seed, problem.type, problem.title, problem.status);
    h = hashOptional(problem.detail, h);
    h = hashOptional(problem.instance, h);
    h = hashMessages(problem.errors, h);
    h = hashOptional(problem.estimatedSeconds, h);
    return hashOptional(problem.link, h);
}

} // namespace corvane

namespace corvane::coding {

// Reads "errors" straight from the object rather than through readMember, since its shape may
// vary. A missing key yields an undefined value there, which ends up as absent. With "errors": 5
// the problem still decodes, only without messages.
APIProblem JsonCoder<APIProblem>::decode(const QJsonValue& value, const DecodeContext& context) {
    const QJsonObject object = requireObject(value, context);
    QString type = readMember<QString>(object, QLatin1StringView("type"), context);
    QString title = readMember<QString>(object, QLatin1StringView("title"), context);
    const qint64 status = readMember<qint64>(object, QLatin1StringView("status"), context);
    auto detail = readMember<std::optional<QString>>(object, QLatin1StringView("detail"), context);
    auto instance = readMember<std::optional<QString>>(object, QLatin1StringView("instance"), context);
    // The service sends lists of messages where the problem reads one; whatever the shape, a
    // malformed "errors" is dropped rather than costing the problem its type and detail.
    auto errors = readProblemErrors(object.value(QLatin1StringView("errors")));
    const auto estimatedSeconds =
        readMember<std::optional<qint64>>(object, QLatin1StringView("estimatedSeconds"), context);
    auto link = readMember<std::optional<QString>>(object, QLatin1StringView("link"), context);
    return APIProblem(std::move(type), std::move(title), status, std::move(detail), std::move(instance),
                      std::move(errors), estimatedSeconds, std::move(link));
}

// Does not restore what decoding dropped: a field that arrived as ["a", "b"] was kept as "a" and
// is written from that one text.
QJsonValue JsonCoder<APIProblem>::encode(const APIProblem& value, const EncodeContext& context) {
    QJsonObject object;
    writeMember(object, QStringLiteral("type"), value.type, context);
    writeMember(object, QStringLiteral("title"), value.title, context);
    writeMember(object, QStringLiteral("status"), value.status, context);
    writeMember(object, QStringLiteral("detail"), value.detail, context);
    writeMember(object, QStringLiteral("instance"), value.instance, context);
    writeMember(object, QStringLiteral("errors"), value.errors, context);
    writeMember(object, QStringLiteral("estimatedSeconds"), value.estimatedSeconds, context);
    writeMember(object, QStringLiteral("link"), value.link, context);
    return object;
}

} // namespace corvane::coding
