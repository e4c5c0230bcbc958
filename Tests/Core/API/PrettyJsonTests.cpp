/*
 * Pins the exact text of the pretty printer: keys sorted at each level, four spaces per level,
 * slashes escaped and no newline at the end.
 */
#include "Coding/PrettyJson.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

using namespace corvane::coding;

TEST(PrettyJson, SortedIndentedAndSlashesEscaped) {
    const QJsonObject value{{"zeta", 1},
                            {"Alpha", QJsonArray{QStringLiteral("a/b"), true}},
                            {"mid", QJsonObject{{"y", QJsonValue::Null}, {"b", QStringLiteral("\"/\"")}}}};
    EXPECT_EQ(serializePrettyJson(value), "{\n"
                                          "    \"Alpha\": [\n"
                                          "        \"a\\/b\",\n"
                                          "        true\n"
                                          "    ],\n"
                                          "    \"mid\": {\n"
                                          "        \"b\": \"\\\"\\/\\\"\",\n"
                                          "        \"y\": null\n"
                                          "    },\n"
                                          "    \"zeta\": 1\n"
                                          "}");
    // A bare string is accepted as the top-level value and gets the same escaping.
    EXPECT_EQ(serializePrettyJson(QStringLiteral("https://x")), "\"https:\\/\\/x\"");
    // This is 2^53 + 1, which a double can't hold. Passing through one would print a number ending
    // in 992.
    EXPECT_EQ(serializePrettyJson(QJsonValue(qint64(9007199254740993))), "9007199254740993");
}
