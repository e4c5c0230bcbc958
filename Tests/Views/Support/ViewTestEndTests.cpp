// A view test that ends with its views' request in flight leaves no network thread behind.

#include "ViewTestSupport.h"

#include "HTTP/NetworkTransport.h"
#include "LocalHTTPServer.h"
#include "Tasks/Launch.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>

#include <memory>

namespace corvane::test {
namespace {

using platform::http::NetworkTransport;

struct EndingTest final : ViewTest {
    void TestBody() override {}
};

// The request's server and the transport go with the fixture's members; the access manager (and
// its thread) must go before the next test, not live on, held by the cut-off request, to the exit.
TEST(ViewTestEnd, TheViewsRequestEndsAndTakesItsAccessManagerAlong) {
    std::weak_ptr<QNetworkAccessManager> left;
    auto test = std::make_unique<EndingTest>();
    {
        LocalHTTPServer server;
        server.hold("GET", QStringLiteral("/status"));
        auto manager = std::make_shared<QNetworkAccessManager>();
        left = manager;
        auto transport = std::make_shared<NetworkTransport>(platform::http::NetworkTransportSettings{},
                                                            std::move(manager));
        launch(transport->send({.method = "GET", .path = QStringLiteral("/status")}, std::nullopt,
                               server.baseUrl(), QStringLiteral("status"), {}));
        ASSERT_TRUE(waitUntil(&server, &LocalHTTPServer::requestReceived,
                              [&] { return !server.requests().isEmpty(); }));
    }
    ASSERT_FALSE(left.expired()) << "the request in flight holds the access manager";
    test.reset();
    EXPECT_TRUE(left.expired());
    EXPECT_EQ(launchedTasksUnderWay(), 0);
}

} // namespace
} // namespace corvane::test
