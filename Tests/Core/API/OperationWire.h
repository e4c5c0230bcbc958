#pragma once

// A client of the service API talking to a real local server, for the wire tests of the
// operations: what each request puts on the wire, and which case its answer becomes.

#include "API/Operations/Client.h"
#include "HTTP/NetworkTransport.h"

#include "AwaitTask.h"
#include "LocalHTTPServer.h"

#include <gtest/gtest.h>

namespace opwire {

using corvane::test::await;
using corvane::test::RecordedRequest;
using corvane::test::ScriptedResponse;
namespace Operations = corvane::Operations;
namespace Schemas = corvane::Components::Schemas;

struct WireClient {
    corvane::test::LocalHTTPServer server;
    corvane::Client client{QUrl(server.baseUrl().toString() + QStringLiteral("/v1")),
                           corvane::api::ClientConfiguration{},
                           std::make_shared<corvane::platform::http::NetworkTransport>(),
                           {}};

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
template <typename T> corvane::platform::http::ClientError clientErrorOf(QCoro::Task<T> task) {
    try {
        await(std::move(task));
    } catch (const corvane::platform::http::ClientError& error) {
        return error;
    }
    throw std::logic_error("the call did not fail with a ClientError");
}

} // namespace opwire
