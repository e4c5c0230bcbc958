/*
 * Fixes the JSON form of WidgetRequest, in which an object's single known key names the case and
 * its value holds the arguments. Encoding is compared byte for byte, while decoding forgives extra
 * keys but not a missing, doubled or mistyped case.
 */
#include "WidgetRequest.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::coding::DecodingError;

TEST(WidgetRequest, JsonFormIsOneMemberNamedAfterTheCase) {
    const std::pair<WidgetRequest, QByteArray> cases[] = {
        {WidgetRequest::connect(QStringLiteral("smart")), R"({"connect":{"placeID":"smart"}})"},
        {WidgetRequest::connect(), R"({"connect":{}})"},
        {WidgetRequest::disconnect(), R"({"disconnect":{}})"},
    };
    for (const auto& [request, json] : cases) {
        EXPECT_EQ(coding::encodeJsonBytes(request), json);
        EXPECT_EQ(coding::decodeJsonBytes<WidgetRequest>(json), request) << json.toStdString();
    }
}

TEST(WidgetRequest, ReadsLeniently) {
    // A null place counts as no place, and unknown keys are skipped at both levels, even a placeID
    // inside disconnect.
    const std::pair<QByteArray, WidgetRequest> cases[] = {
        {R"({"connect":{"placeID":null}})", WidgetRequest::connect()},
        {R"({"connect":{"placeID":"location:x","other":1},"unknown":true})",
         WidgetRequest::connect(QStringLiteral("location:x"))},
        {R"({"disconnect":{"placeID":"ignored"}})", WidgetRequest::disconnect()},
    };
    for (const auto& [json, request] : cases)
        EXPECT_EQ(coding::decodeJsonBytes<WidgetRequest>(json), request) << json.toStdString();
}

TEST(WidgetRequest, RefusesAnythingButExactlyOneCase) {
    const QByteArray cases[] = {
        "{}",
        R"({"connect":{},"disconnect":{}})",
        R"({"Connect":{}})",
        R"({"connect":null})",
        R"({"connect":true})",
        R"({"disconnect":[]})",
        R"({"connect":{"placeID":5}})",
        R"("disconnect")",
    };
    for (const QByteArray& json : cases) {
        try {
            coding::decodeJsonBytes<WidgetRequest>(json);
            // Reached only when decoding did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "decoded " << json.toStdString();
        } catch (const DecodingError& e) {
            // Even the empty object and the one with two cases must report a type mismatch, not
            // some other kind of error.
            EXPECT_EQ(e.kind(), DecodingError::Kind::typeMismatch) << json.toStdString();
        }
    }
}

TEST(WidgetRequest, EqualityAndHashing) {
    // A place ID that is present but empty is not the same as no place ID.
    EXPECT_NE(WidgetRequest::connect(), WidgetRequest::connect(QString()));
    EXPECT_NE(WidgetRequest::connect(), WidgetRequest::disconnect());
    EXPECT_EQ(qHash(WidgetRequest::connect(QStringLiteral("a"))),
              qHash(WidgetRequest::connect(QStringLiteral("a"))));
    const QSet<WidgetRequest> set{WidgetRequest::connect(), WidgetRequest::connect(),
                                  WidgetRequest::disconnect()};
    // Three entries go in, but the two equal connects collapse into one.
    EXPECT_EQ(set.size(), 2);
}
