/*
 * Checks how a Problem body is read from JSON and written back. The first test covers the member
 * set through expectMembers, the next two the members with special rules: an unlisted type fails
 * the whole read, while an unusable errors value costs only that member. Failing reads go through
 * readingFailure, which turns a thrown DecodingError into an optional. The tests share no state,
 * so their order does not matter.
 */
#include "API/Schemas/Problem.h"
#include "SchemaChecks.h"

using namespace corvane;
using namespace corvane::coding;
using namespace corvane::Components::Schemas;
using corvane::test::expectMembers;
using corvane::test::readingFailure;

TEST(ProblemSchema, ReadsAndWritesItsMembersWithTypeUnderItsOwnKey) {
    expectMembers<Problem>(R"({"detail":"You have used 5 of 5 devices.","errors":{"email":"Enter an e-mail."},
        "estimatedSeconds":30,"instance":"req_1","limit":5,"link":"https://example.com/help",
        "resetsAt":"2026-04-01T00:00:00.000Z","status":402,"title":"Device limit reached","type":"device_limit",
        "used":5})",
                           {"status", "title", "type"});

    // The C++ member is called _type but has to be written as "type". Output keys ascend, so
    // status comes first although the input starts with type.
    const Problem bare = decodeJsonBytes<Problem>(R"({"type":"not_found","title":"Not found","status":404})");
    EXPECT_EQ(bare._type, Problem::TypePayload::notFound);
    EXPECT_EQ(encodeJsonBytes(bare), R"({"status":404,"title":"Not found","type":"not_found"})");
    // No member of Problem takes trace, so it is dropped and the result equals bare.
    EXPECT_EQ(
        decodeJsonBytes<Problem>(R"({"type":"not_found","title":"Not found","status":404,"trace":{"id":1}})"),
        bare);
}

TEST(ProblemSchema, ATypeOutsideTheCatalogueMakesTheDocumentUnreadable) {
    // Type texts match exactly, including letter case and underscores, and there is no fallback
    // value for the rest.
    for (const char* type : {"http_502", "Plan_Expired", "planExpired", ""}) {
        const auto failure =
            readingFailure<Problem>(QByteArray(R"({"title":"t","status":502,"type":")") + type + "\"}");
        ASSERT_TRUE(failure) << type;
        EXPECT_EQ(failure->kind(), DecodingError::Kind::dataCorrupted) << type;
        EXPECT_EQ(failure->codingPath(), QStringLiteral("type"));
    }
}

TEST(ProblemSchema, ErrorsReadTextsOrListsOfTextsAndNeverSpoilTheProblem) {
    using Messages = std::optional<QHash<QString, QString>>;
    // A list gives its first text, so two messages under email leave "Enter a valid e-mail.", and
    // an empty list drops its key. An empty object is still a present, empty map, whereas null, a
    // bare text, a list or a number as message gives no value.
    const std::pair<const char*, Messages> cases[] = {
        {R"({"email":["Enter a valid e-mail.","Second message"]})",
         QHash<QString, QString>{{"email", "Enter a valid e-mail."}}},
        {R"({"email":"Enter a valid e-mail.","name":["Required."]})",
         QHash<QString, QString>{{"email", "Enter a valid e-mail."}, {"name", "Required."}}},
        {R"({"email":[],"name":"Required."})", QHash<QString, QString>{{"name", "Required."}}},
        {"{}", QHash<QString, QString>{}},
        {"null", std::nullopt},
        {R"("Enter a valid e-mail.")", std::nullopt},
        {R"(["email"])", std::nullopt},
        {R"({"email":5})", std::nullopt},
        {R"({"email":[1]})", std::nullopt},
    };
    for (const auto& [errors, expected] : cases) {
        const QByteArray body =
            QByteArray(R"({"type":"validation_error","title":"Invalid input","status":400,"errors":)") +
            errors + "}";
        const Problem problem = decodeJsonBytes<Problem>(body);
        EXPECT_EQ(problem._type, Problem::TypePayload::validationError) << errors;
        // Unwrapping to an optional map keeps missing errors distinct from an empty map.
        EXPECT_EQ(problem.errors ? std::optional(problem.errors->additionalProperties) : std::nullopt,
                  expected)
            << errors;
    }

    // Read on its own, an unusable shape is an error rather than a silent empty value.
    EXPECT_EQ(readingFailure<Problem::ErrorsPayload>(QByteArray(R"("x")"))->kind(),
              DecodingError::Kind::typeMismatch);
    EXPECT_EQ(decodeJsonBytes<Problem::ErrorsPayload>(R"({"a":["b"]})").additionalProperties,
              (QHash<QString, QString>{{"a", "b"}}));
}
