/*
 * Checks how content types, quality values and operation outputs behave as plain values, without a
 * server. Content types may be made from any text but compare by their raw value. Outputs hold one
 * case each, and asking for another throws an error that carries the whole output but describes it
 * only by case and status.
 */
#include "FrameTestOperations.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace frametest;

TEST(AcceptableContentType, MadeFromTextComparedByRawValue) {
    using CT = JsonContentTypes;
    // Lookup of a named case ignores letter case, so this text becomes json itself and takes on
    // its raw value.
    EXPECT_EQ(CT::fromRawValue(QStringLiteral("Application/JSON")), CT::json());
    EXPECT_EQ(CT::fromRawValue(QStringLiteral("Application/JSON")).namedCase(), NamedContentType::json);
    EXPECT_EQ(CT::fromRawValue(QStringLiteral("application/problem+json")), CT::applicationProblemJson());

    // `other` keeps its text as given, yet equals the named case with that raw value.
    const CT mixed = CT::other(QStringLiteral("Application/Json"));
    EXPECT_EQ(mixed.rawValue(), QStringLiteral("Application/Json"));
    EXPECT_FALSE(mixed.namedCase().has_value());
    // Equality is exact about letter case, unlike the lookup above: "Application/Json" kept by
    // other() differs from "application/json".
    EXPECT_NE(mixed, CT::json());
    EXPECT_EQ(CT::other(QStringLiteral("application/json")), CT::json());
    // The set shrinks to one element only if equal values also hash alike, so the hash must rest
    // on the raw value and not on the named case.
    EXPECT_EQ(QSet<CT>({CT::other(QStringLiteral("application/json")), CT::json()}).size(), 1);

    const CT pdfText = CT::fromRawValue(QStringLiteral("application/pdf")); // not a case of this operation
    // A type that is a named case for another operation is plain text here, as each operation has
    // its own set of cases.
    EXPECT_FALSE(pdfText.namedCase().has_value());
    EXPECT_EQ(pdfText.rawValue(), QStringLiteral("application/pdf"));

    EXPECT_EQ(CT::allCases(), (QList<CT>{CT::json(), CT::applicationProblemJson()}));
    EXPECT_EQ(ProblemOnlyContentTypes::allCases(), QList{ProblemOnlyContentTypes::applicationProblemJson()});
    EXPECT_EQ(PdfContentTypes::allCases().first(), PdfContentTypes::pdf());
}

TEST(QualityValue, ThousandthsWithThreeDecimals) {
    EXPECT_EQ(QualityValue().thousandths(), 1000);
    EXPECT_EQ(QualityValue(0.5).text(), QStringLiteral("0.500"));
    // Values are rounded to thousandths, so 0.0005, half a thousandth, becomes 1. Values outside 0
    // to 1 are clamped: 2.0 gives 1000 and -1.0 gives 0.
    EXPECT_EQ(QualityValue(0.0005).thousandths(), 1);
    EXPECT_EQ(QualityValue(2.0).thousandths(), 1000);
    EXPECT_EQ(QualityValue(-1.0).text(), QStringLiteral("0.000"));
    // The decimals are padded to three digits, so 75 reads "0.075" and not "0.75".
    EXPECT_EQ(QualityValue::fromThousandths(75).text(), QStringLiteral("0.075"));
}

TEST(Output, CaseAccessorsGiveThePayloadOrFailNamingTheExpectedCase) {
    // The recognisable text stands for content that must not show up in an error message.
    const Thing secret{QStringLiteral("sekrit-session-token"), QStringLiteral("u"), {}};
    const GetThing::Output ok(GetThing::Output::Ok{{DataThing{secret}}});
    EXPECT_EQ(ok.ok().body.json.data, secret);
    EXPECT_EQ(ok.statusCode(), 200);
    EXPECT_EQ(ok.caseName(), QStringLiteral("ok"));

    try {
        ok.notFound();
        FAIL() << "notFound() on an ok output";
    } catch (const UnexpectedResponseError& error) {
        EXPECT_EQ(error.expectedCase(), QStringLiteral("notFound"));
        EXPECT_EQ(error.receivedCase(), QStringLiteral("ok"));
        // The payload stays reachable through the error's output, while what() must not contain
        // it. The cast throws if the error holds another type.
        EXPECT_EQ(std::any_cast<GetThing::Output>(error.output()), ok);
        EXPECT_FALSE(QString::fromUtf8(error.what()).contains(QStringLiteral("sekrit")));
        EXPECT_STREQ(error.what(),
                     "Unexpected response, expected status code: notFound, response: ok (status 200)");
    }

    // The body again holds marked text, and the exact message below leaves no room for it.
    const GetThing::Output teapot(Undocumented{418, {}, corvane::platform::http::Body(QByteArray("sekrit"))});
    try {
        teapot.ok();
        FAIL() << "ok() on an undocumented output";
    } catch (const UnexpectedResponseError& error) {
        EXPECT_EQ(error.statusCode(), 418);
        EXPECT_STREQ(error.what(),
                     "Unexpected response, expected status code: ok, response: undocumented (status 418)");
    }
}

TEST(Output, CaseNamesFollowTheStatus) {
    // In this list 402 is the one status named by its number, as "code402".
    const std::pair<int, const char*> names[] = {{200, "ok"},
                                                 {201, "created"},
                                                 {202, "accepted"},
                                                 {204, "noContent"},
                                                 {400, "badRequest"},
                                                 {401, "unauthorized"},
                                                 {402, "code402"},
                                                 {403, "forbidden"},
                                                 {404, "notFound"},
                                                 {409, "conflict"},
                                                 {429, "tooManyRequests"},
                                                 {500, "internalServerError"},
                                                 {503, "serviceUnavailable"}};
    for (const auto& [status, name] : names)
        EXPECT_EQ(outputCaseName(status), QLatin1String(name)) << status;
}
