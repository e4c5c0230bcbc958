#pragma once

// Checks shared by the schema tests: the members a schema reads and writes, and the failure a
// broken document gives.

#include "Coding/Json.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace corvane::test {

inline QJsonObject jsonObject(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return document.object();
}

inline std::string jsonText(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// The error that reading the bytes as T fails with, or nothing when it reads.
template <typename T> std::optional<coding::DecodingError> readingFailure(const QByteArray& bytes) {
    try {
        coding::decodeJsonBytes<T>(bytes);
    } catch (const coding::DecodingError& e) {
        return e;
    }
    return std::nullopt;
}

template <typename T> std::optional<coding::DecodingError> readingFailure(const QJsonObject& object) {
    return readingFailure<T>(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// `full` holds every member of T (nested records complete too), `required` names the members
// that must be present. Checks that:
//  - T's keys are exactly the members of `full`, in ascending order;
//  - `full` reads and writes back unchanged, so every key is read and written under its name;
//  - the required members alone read and write back as exactly themselves (no optional member
//    is written without a value);
//  - dropping any required member fails with the missing-key error, and null in its place with
//    the missing-value error.
template <typename T> void expectMembers(const QByteArray& fullText, const QStringList& required) {
    const QJsonObject full = jsonObject(fullText);
    EXPECT_EQ(coding::codingKeys<T>().join(u',').toStdString(), full.keys().join(u',').toStdString())
        << "keys of the schema, in ascending order";

    const T value = coding::decodeJson<T>(full);
    EXPECT_EQ(jsonText(coding::encodeJson(value).toObject()), jsonText(full));
    EXPECT_EQ(coding::decodeJson<T>(coding::encodeJson(value)), value);

    QJsonObject minimal;
    for (const QString& key : required) {
        ASSERT_TRUE(full.contains(key)) << key.toStdString();
        minimal.insert(key, full.value(key));
    }
    const T minimalValue = coding::decodeJson<T>(minimal);
    EXPECT_EQ(jsonText(coding::encodeJson(minimalValue).toObject()), jsonText(minimal));
    if (required.size() < full.size()) {
        EXPECT_FALSE(minimalValue == value);
    }

    for (const QString& key : required) {
        QJsonObject without = minimal;
        without.remove(key);
        const auto missing = readingFailure<T>(without);
        ASSERT_TRUE(missing) << "read without " << key.toStdString();
        EXPECT_EQ(missing->kind(), coding::DecodingError::Kind::keyNotFound) << key.toStdString();

        QJsonObject nulled = minimal;
        nulled.insert(key, QJsonValue::Null);
        const auto null = readingFailure<T>(nulled);
        ASSERT_TRUE(null) << "read with null " << key.toStdString();
        EXPECT_EQ(null->kind(), coding::DecodingError::Kind::valueNotFound) << key.toStdString();
        EXPECT_EQ(null->codingPath(), key);
    }
}

} // namespace corvane::test
