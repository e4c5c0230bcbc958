/*
 * Checks the problem value that describes a failed API call: reading it from JSON, writing it
 * back, comparing and hashing it, its predicates, and its use as an exception. Reading is strict
 * for the required members and the simple optional ones, where a wrong type rejects the document.
 * The errors member is the exception, since a malformed one is dropped and the rest of the problem
 * survives. Many tests compare whole values, so they depend on equality covering every field,
 * which has a test of its own.
 */
#include "Problems/APIProblem.h"
#include "Problems/ProblemErrors.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace corvane;
using coding::decodeJsonBytes;
using coding::DecodingError;
using coding::encodeJson;

namespace {

using Messages = QHash<QString, QString>;

APIProblem decode(const QByteArray& json) {
    return decodeJsonBytes<APIProblem>(json);
}

// Text for failure messages. It keeps "absent" apart from "{}", and it sorts the entries because a
// QHash has no fixed iteration order.
std::string describe(const std::optional<Messages>& errors) {
    if (!errors)
        return "absent";
    QStringList entries;
    for (auto it = errors->begin(); it != errors->end(); ++it)
        entries << it.key() + QLatin1Char('=') + it.value();
    entries.sort();
    return ('{' + entries.join(QLatin1Char(',')) + '}').toStdString();
}

} // namespace

// Goes through three documents: only the required members, all members plus unknown ones, and
// optional members that are explicitly null.
TEST(APIProblem, DecodesTheRequiredMembersAndLeavesTheRestAbsent) {
    const APIProblem problem = decode(R"({"type":"plan_expired","title":"Access has ended","status":402})");
    EXPECT_EQ(problem, APIProblem(QStringLiteral("plan_expired"), QStringLiteral("Access has ended"), 402));
    EXPECT_FALSE(problem.detail || problem.instance || problem.errors || problem.estimatedSeconds ||
                 problem.link);

    // 9007199254740993 is 2^53 + 1, which a double can't hold; it would round to 9007199254740992.
    // The comparison passes only if the number stays an integer all the way. The unknown members,
    // from limit to extra, have to be ignored.
    const APIProblem full = decode(R"({"type":"location_starting","title":"Starting","status":503,
        "detail":"Warming up","instance":"req-1","errors":{"code":"Pick another"},
        "estimatedSeconds":9007199254740993,"link":"https://status.example/x",
        "limit":5,"used":5,"resetsAt":"2026-01-01T00:00:00Z","extra":{"deep":[1]}})");
    EXPECT_EQ(full, APIProblem(QStringLiteral("location_starting"), QStringLiteral("Starting"), 503,
                               QStringLiteral("Warming up"), QStringLiteral("req-1"),
                               Messages{{QStringLiteral("code"), QStringLiteral("Pick another")}},
                               Q_INT64_C(9007199254740993), QStringLiteral("https://status.example/x")));

    // An explicit null means the same as a missing member, so this equals a problem built from the
    // three required values.
    const APIProblem nulls = decode(R"({"type":"t","title":"T","status":400,"detail":null,"instance":null,
        "errors":null,"estimatedSeconds":null,"link":null})");
    EXPECT_EQ(nulls, APIProblem(QStringLiteral("t"), QStringLiteral("T"), 400));
}

TEST(APIProblem, ABrokenDocumentIsADecodingError) {
    // Grouped by fault: a missing required member, a wrong type or fraction, an optional member of
    // the wrong type, a number out of range (1e20 is beyond the roughly 9.2e18 of a 64-bit
    // integer), and finally a root that is no object or no JSON at all.
    const char* const documents[] = {
        R"({"type":"plan_expired","status":402})",
        R"({"title":"T","status":402})",
        R"({"type":"plan_expired","title":"T"})",
        R"({"type":"plan_expired","title":"T","status":"402"})",
        R"({"type":"plan_expired","title":"T","status":402.5})",
        R"({"type":null,"title":"T","status":402})",
        R"({"type":7,"title":"T","status":402})",
        R"({"type":"t","title":"T","status":402,"detail":5})",
        R"({"type":"t","title":"T","status":402,"instance":false})",
        R"({"type":"t","title":"T","status":402,"link":["x"]})",
        R"({"type":"t","title":"T","status":402,"estimatedSeconds":12.5})",
        R"({"type":"t","title":"T","status":402,"estimatedSeconds":"12"})",
        R"({"type":"t","title":"T","status":402,"estimatedSeconds":1e20})",
        R"(["type","title","status"])",
        R"(<html>Bad Gateway</html>)",
    };
    for (const char* json : documents)
        EXPECT_THROW(decode(json), DecodingError) << json;
}

TEST(APIProblem, ErrorsAreReadFromTextsOrListsOfTextsAndDroppedWhenMalformed) {
    struct Case {
        const char* errors;
        std::optional<Messages> expected;
    };
    const QString email = QStringLiteral("email");
    const QString invalid = QStringLiteral("Enter a valid email address.");
    // A list is reduced to its first text, and an empty list drops only its own key, so email is
    // gone in the third case while name and phone stay. One value of the wrong kind discards the
    // whole map, even for ["x",2], whose first entry is a text.
    const Case cases[] = {
        // The problem's own shape, and the service's lists of messages.
        {R"({"email":"Enter a valid email address."})", Messages{{email, invalid}}},
        {R"({"email":["Enter a valid email address.","Second"]})", Messages{{email, invalid}}},
        {R"({"email":[],"name":"Too long","phone":["Missing"]})",
         Messages{{QStringLiteral("name"), QStringLiteral("Too long")},
                  {QStringLiteral("phone"), QStringLiteral("Missing")}}},
        {R"({})", Messages{}},
        {R"(null)", std::nullopt},
        // Any other shape is dropped, never the problem.
        {R"("email is invalid")", std::nullopt},
        {R"(["Enter a valid email address."])", std::nullopt},
        {R"(42)", std::nullopt},
        {R"({"email":5})", std::nullopt},
        {R"({"email":null})", std::nullopt},
        {R"({"email":[1]})", std::nullopt},
        {R"({"email":["x",2]})", std::nullopt},
        {R"({"email":{"message":"x"}})", std::nullopt},
        {R"({"name":"Too long","email":[true]})", std::nullopt},
    };
    for (const Case& c : cases) {
        // Only the errors member varies. The other members are valid, so a failure can be put down
        // to the shape of errors.
        const QByteArray json =
            QByteArray(R"({"type":"validation_error","title":"Check the form","status":422,)"
                       R"("detail":"Some fields need attention.","errors":)") +
            c.errors + "}";
        // Starts with values that no case expects, so the checks below can't pass on leftovers.
        APIProblem problem(QString(), QString(), 0);
        // Fatal, since comparing the members makes no sense once decoding has thrown.
        ASSERT_NO_THROW(problem = decode(json)) << c.errors;
        EXPECT_EQ(problem.type, QStringLiteral("validation_error")) << c.errors;
        EXPECT_EQ(problem.title, QStringLiteral("Check the form")) << c.errors;
        EXPECT_EQ(problem.status, 422) << c.errors;
        EXPECT_EQ(problem.detail, QStringLiteral("Some fields need attention.")) << c.errors;
        EXPECT_EQ(problem.errors, c.expected) << c.errors << " gave " << describe(problem.errors);
    }

    // The reader stands alone for the schema's own problem type.
    EXPECT_EQ(readProblemErrors(QJsonValue()), std::nullopt);
    // Calls the reader without a problem around it. An undefined or null JSON value gives no map,
    // and a list is reduced to its first text just as it is inside a problem.
    EXPECT_EQ(readProblemErrors(QJsonObject{{email, QJsonArray{invalid}}}), Messages({{email, invalid}}));
}

TEST(APIProblem, AStepUpProblemInTheServicesShapeKeepsItsType) {
    // The action arrives as a list under errors, so it goes through the same reduction as form
    // messages and ends up as the single text "delete_account".
    const APIProblem problem = decode(R"({"type":"step_up_required","title":"Confirm it's you","status":403,
        "detail":"Confirm to continue.","errors":{"action":["delete_account"]}})");
    EXPECT_TRUE(problem.isStepUpRequired());
    EXPECT_EQ(problem.errors, Messages({{QStringLiteral("action"), QStringLiteral("delete_account")}}));
}

TEST(APIProblem, EqualityAndHashingCoverEveryField) {
    const APIProblem base(
        QStringLiteral("t"), QStringLiteral("T"), 400, QStringLiteral("d"), QStringLiteral("i1"),
        Messages{{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}}, 5,
        QStringLiteral("l"));

    // The same entries inserted in reverse. Equal maps may iterate in different orders, so neither
    // the comparison nor the hash may depend on that order.
    Messages reordered;
    reordered.insert(QStringLiteral("b"), QStringLiteral("2"));
    reordered.insert(QStringLiteral("a"), QStringLiteral("1"));
    APIProblem sameEntries = base;
    sameEntries.errors = reordered;
    EXPECT_EQ(sameEntries, base);
    // Equal values must hash alike under the same seed, or a QSet would keep both.
    EXPECT_EQ(qHash(sameEntries, 7), qHash(base, 7));

    // Each copy changes exactly one field, so a field left out of the comparison makes its own
    // variant equal to base.
    std::vector<APIProblem> variants(8, base);
    variants[0].type = QStringLiteral("u");
    variants[1].title = QStringLiteral("U");
    variants[2].status = 401;
    variants[3].detail = std::nullopt;
    variants[4].instance = QStringLiteral("i2");
    // An empty map, not an absent one.
    variants[5].errors = Messages{};
    variants[6].estimatedSeconds = std::nullopt;
    variants[7].link = QString();
    QSet<APIProblem> all{base};
    for (const APIProblem& variant : variants) {
        EXPECT_NE(variant, base) << variant.type.toStdString();
        all.insert(variant);
    }
    // The base and its eight variants. Any two that compared equal would be merged and lower the
    // count.
    EXPECT_EQ(all.size(), 9);

    // The detail here is present but empty, and must stay distinct from a problem that has none.
    APIProblem emptyDetail = APIProblem(QStringLiteral("t"), QStringLiteral("T"), 400, QString());
    EXPECT_NE(emptyDetail, APIProblem(QStringLiteral("t"), QStringLiteral("T"), 400))
        << "absent is not empty";
}

TEST(APIProblem, PredicatesCompareCodeWordsExactly) {
    struct Case {
        const char* type;
        qint64 status;
        bool unauthorized, locationStarting, stepUpRequired;
    };
    // Two independent routes lead to unauthorized: the status 401 with any type, or the type
    // "unauthorized" with any status, as with 500 here. The other two predicates depend on the
    // type alone, so step_up_required with 401 satisfies both. A capital letter or a trailing
    // space is enough to break a match.
    const Case cases[] = {
        {"http_401", 401, true, false, false},           {"unauthorized", 500, true, false, false},
        {"Unauthorized", 403, false, false, false},      {"location_starting", 503, false, true, false},
        {"Location_Starting", 503, false, false, false}, {"step_up_required", 401, true, false, true},
        {"step_up_required ", 403, false, false, false}, {"plan_expired", 402, false, false, false},
    };
    for (const Case& c : cases) {
        const APIProblem problem(QString::fromLatin1(c.type), QStringLiteral("T"), c.status);
        EXPECT_EQ(problem.isUnauthorized(), c.unauthorized) << c.type << " " << c.status;
        EXPECT_EQ(problem.isLocationStarting(), c.locationStarting) << c.type;
        EXPECT_EQ(problem.isStepUpRequired(), c.stepUpRequired) << c.type;
    }
}

TEST(APIProblem, EncodesOnlyThePresentMembers) {
    const APIProblem minimal(QStringLiteral("not_ready"), QStringLiteral("Your copy isn't ready yet"), 409);
    const QJsonObject written = encodeJson(minimal).toObject();
    // Compares the whole object, so an absent member written as null would fail.
    EXPECT_EQ(written, (QJsonObject{{QStringLiteral("type"), QStringLiteral("not_ready")},
                                    {QStringLiteral("title"), QStringLiteral("Your copy isn't ready yet")},
                                    {QStringLiteral("status"), 409}}));

    const APIProblem full(QStringLiteral("t"), QStringLiteral("T"), 422, QStringLiteral("d"),
                          QStringLiteral("i"), Messages{{QStringLiteral("email"), QStringLiteral("Bad")}},
                          Q_INT64_C(9007199254740993), QStringLiteral("https://x.example"));
    // Goes through real bytes and back with every member set. The large estimatedSeconds would
    // come back changed if writing or reading went through a double.
    EXPECT_EQ(decodeJsonBytes<APIProblem>(coding::encodeJsonBytes(full)), full);
}

TEST(APIProblem, IsThrownAndCaughtAsAnError) {
    try {
        // Caught below by reference to the base class, which keeps the object whole, so the cast
        // can get back to the problem and its status.
        throw APIProblem(QStringLiteral("plan_expired"), QStringLiteral("Access has ended"), 402);
    } catch (const std::exception& e) {
        // The text is built from the type alone, so the title doesn't appear in what().
        EXPECT_STREQ(e.what(), "API problem plan_expired");
        const auto* problem = dynamic_cast<const APIProblem*>(&e);
        // Fatal, because the pointer is dereferenced on the next line.
        ASSERT_NE(problem, nullptr);
        EXPECT_EQ(problem->status, 402);
    }
}
