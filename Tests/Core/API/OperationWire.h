#pragma once

// A Client on a real local server, as the facade makes it, for the wire tests of the operation
// groups: what each request puts on the wire and which case its answer becomes, with a few valid
// bodies to answer with.

#include "API/Operations/Client.h"
#include "HTTP/NetworkTransport.h"

#include "AwaitTask.h"
#include "LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <stdexcept>
#include <string>

namespace corvane::test::wire {

namespace http = platform::http;
namespace Operations = corvane::Operations;
namespace Schemas = Components::Schemas;
using test::await;
using test::RecordedRequest;
using test::ScriptedResponse;

struct Wire {
    LocalHTTPServer server;
    Client client{QUrl(server.baseUrl().toString() + QStringLiteral("/v1")),
                  api::ClientConfiguration{},
                  std::make_shared<http::NetworkTransport>(),
                  {}};

    // Answers the method and path under "/v1" with a JSON body.
    void answer(const QByteArray& method, const QString& path, int status, const QByteArray& body,
                const QByteArray& contentType = "application/json") {
        server.on(method, QStringLiteral("/v1") + path,
                  ScriptedResponse{status, {{"Content-Type", contentType}}, body, {}});
    }
    void answer(const QByteArray& method, const QString& path, ScriptedResponse response) {
        server.on(method, QStringLiteral("/v1") + path, std::move(response));
    }
    // Answers the requests in turn; the last answer repeats.
    void sequence(const QByteArray& method, const QString& path, QList<ScriptedResponse> responses) {
        server.sequence(method, QStringLiteral("/v1") + path, std::move(responses));
    }
    RecordedRequest lastRequest() const {
        if (server.requests().isEmpty())
            throw std::logic_error("no request reached the server");
        return server.requests().last();
    }
    // The one request sent so far; fails the test when there is none or more than one.
    RecordedRequest onlyRequest() const {
        const QList<RecordedRequest> all = server.requests();
        if (all.size() != 1)
            throw std::logic_error("expected exactly one request, got " + std::to_string(all.size()));
        return all.first();
    }
};

// A success body as the service sends it.
inline ScriptedResponse jsonAnswer(int status, const QByteArray& body) {
    return {status, {{"Content-Type", "application/json; charset=utf-8"}}, body, {}};
}

// A problem document with everything that the problem schema requires.
inline ScriptedResponse problemAnswer(int status, const QByteArray& type) {
    return {status,
            {{"Content-Type", "application/problem+json"}},
            R"({"type":")" + type + R"(","title":"Refused","status":)" + QByteArray::number(status) + "}",
            {}};
}

// The failure that the call ended with, or a test failure when it didn't fail so.
template <typename T> http::ClientError clientErrorOf(QCoro::Task<T> task) {
    return corvane::test::errorOf<http::ClientError>(std::move(task));
}

// Wraps a payload as {"data": …}.
inline QByteArray data(const QByteArray& payload) {
    return "{\"data\":" + payload + "}";
}

inline const QByteArray kProblem = R"({"status":409,"title":"Conflict","type":"device_limit"})";

inline const QByteArray kNotifications =
    R"({"accountPush":true,"announcementsPush":false,"productNews":false,"renewalEmail":true,
        "renewalPush":true,"renewalWhatsapp":false,"securityEmail":true,"securityPush":true})";

inline const QByteArray kUser = R"({"country":"NG","createdAt":"2025-11-02T08:00:00.000Z",
    "email":"ada@example.com","id":"usr_1","isStaff":false,"mfaEnabled":true,"mfaRequired":false,"name":"Ada",
    "notifications":)" + kNotifications +
                                R"(,"preferredCurrency":"NGN","referralCode":"ADA-42","status":"active",
    "trialUsed":true})";

inline const QByteArray kSession = R"({"accessToken":"at.1","csrfToken":"csrf.1",
    "expiresAt":"2026-03-05T15:30:15.250Z","refreshToken":"rt.1","user":)" +
                                   kUser + "}";

inline const QByteArray kDevice =
    R"({"adFilter":true,"appVersion":"1.4.0","createdAt":"2026-01-10T10:00:00.000Z",
    "effectivePhishingProtection":"standard","id":"dev_1","innerIpV4":"10.8.0.2","name":"Ada's Mac",
    "overLimit":false,"ownerName":"Ada",
    "platform":"macos","state":"connected","usesDedicatedIp":false})";

inline const QByteArray kLocation = R"({"capacityState":"ready","city":"London","code":"lon",
    "country":"United Kingdom","countryCode":"GB","dedicatedAvailable":3,"distanceRank":1,
    "freeCapacityState":"starting","freeServersFallback":true,"freeTier":false,"loadBand":"low",
    "probe":{"host":"probe.lon.example","port":51821},"status":"online","supportsDedicated":true})";

} // namespace corvane::test::wire
