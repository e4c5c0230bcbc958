/*
 * Reduces the "errors" member of a problem to one message per field, accepting it only if all its
 * members have a known shape.
 */
#include "Problems/ProblemErrors.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace corvane {

namespace {

bool isListOfTexts(const QJsonValue& value) {
    if (!value.isArray())
        return false;
    const QJsonArray list = value.toArray();
    // True for an empty list as well, which is why the caller checks for one before taking the
    // first element.
    return std::all_of(list.begin(), list.end(),
                       [](const QJsonValue& element) { return element.isString(); });
}

} // namespace

std::optional<QHash<QString, QString>> readProblemErrors(const QJsonValue& errors) {
    if (!errors.isObject())
        return std::nullopt;
    const QJsonObject object = errors.toObject();
    QHash<QString, QString> messages;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue member = it.value();
        if (member.isString()) {
            messages.insert(it.key(), member.toString());
        } else if (isListOfTexts(member)) {
            const QJsonArray list = member.toArray();
            if (!list.isEmpty())
                messages.insert(it.key(), list.first().toString());
        } else {
            // One bad member discards the messages gathered so far: {"a": "x", "b": 5} gives
            // absent, not just "a".
            return std::nullopt;
        }
    }
    // May be present but empty, as for {} or {"a": []}.
    return messages;
}

} // namespace corvane
