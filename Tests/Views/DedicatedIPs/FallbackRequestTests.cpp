/*
 * Drives DedicatedIPsPage::setSharedFallback against a local HTTP server and checks what the
 * page's state and the model hold afterwards. The fixture seeds the model with one residential
 * address, r1, whose upstream is down. Each test scripts the answer to the POST, builds the page
 * and calls it directly. The answer arrives through the event loop, so the tests wait on
 * fallbackBusy or fallbackError before they read the model.
 */
#include "../Support/ServiceModel.h"
#include "ViewTestSupport.h"

#include "Views/DedicatedIPs/DedicatedIPsPage.h"

#include "Model/AppModel.h"
#include "Model/PreviewData.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace corvane;
using corvane::test::LocalHTTPServer;
using corvane::test::ScriptedResponse;
using corvane::test::ServiceModel;
using corvane::test::ViewTest;

namespace {

// The r1 in the path has to match the id seeded in SetUp and the one in residentialBody.
const QString kPath = QStringLiteral("/v1/dedicated-ips/r1/shared-fallback");

// The id, address, location, kind, status and owner repeat what SetUp seeds, so the upstream state
// is the change a test looks for.
QJsonObject residentialBody(const QString& upstream) {
    return {{"address", "198.51.100.7"},
            {"canManage", true},
            {"checks", QJsonArray{}},
            {"currency", "USD"},
            {"healthScore", 80},
            {"id", "r1"},
            {"included", true},
            {"kind", "residential"},
            {"leasedAt", "2027-05-01T09:30:00Z"},
            {"memberIds", QJsonArray{}},
            {"monthlyAmountMinor", 500},
            {"locationCode", "gb-lon-paid"},
            {"members", QJsonArray{}},
            {"owner", QJsonObject{{"id", "u-1"}, {"kind", "user"}, {"name", "Ada"}}},
            {"status", "active"},
            {"upstreamState", upstream}};
}

ScriptedResponse answer(const QString& upstream) {
    return ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", residentialBody(upstream)}}));
}

// A model whose service is a local server the test answers by hand.
class FallbackRequestTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        model->setFetchedLocations(PreviewData::locations());
        DedicatedIP ip;
        ip.id = QStringLiteral("r1");
        ip.address = QStringLiteral("198.51.100.7");
        ip.locationCode = QStringLiteral("gb-lon-paid");
        ip.status = DedicatedIP::Status::active;
        ip.kind = DedicatedIP::Kind::residential;
        ip.owner = DedicatedIP::Owner::user(QStringLiteral("u-1"), QStringLiteral("Ada"));
        ip.upstreamState = DedicatedIP::UpstreamState::down;
        model->setDedicatedIPs({ip});
    }
    void TearDown() override {
        model.reset();
        ViewTest::TearDown();
    }

    const DedicatedIP& ip() const { return model->dedicatedIPs().first(); }

    ServiceModel service{ServiceModel::Sample::none};
    // These references bind to members of service, so service must stay declared above them:
    // members are initialised in declaration order.
    LocalHTTPServer& server = service.server;
    std::unique_ptr<AppModel>& model = service.model;
};

} // namespace

TEST_F(FallbackRequestTest, ASecondPressWhileOneRunsSendsNothing) {
    server.on("POST", kPath, answer(QStringLiteral("shared_fallback")));
    // Holding the answer keeps the first request under way until release, which leaves time to
    // look at the busy state and press again.
    server.hold("POST", kPath);
    DedicatedIPsPage page(*model, QStringLiteral("r1"));
    // A copy, so both presses pass the address as it stood before the answer, whatever happens to
    // the model's list.
    const DedicatedIP before = ip();
    page.setSharedFallback(before, true);
    QTRY_COMPARE_WITH_TIMEOUT(server.requests("POST", kPath).size(), 1, 10000);
    EXPECT_TRUE(page.state("r1").fallbackBusy);
    QCoreApplication::processEvents();
    auto* button = page.findChild<QAbstractButton*>("fallback-r1");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());

    // Called on the page itself, because a disabled button would swallow a click and prove nothing
    // about the page's own refusal.
    page.setSharedFallback(before, true);
    server.release("POST", kPath);
    QTRY_VERIFY_WITH_TIMEOUT(!page.state("r1").fallbackBusy, 10000);
    EXPECT_EQ(server.requests("POST", kPath).size(), 1);
    EXPECT_EQ(ip().upstreamState, DedicatedIP::UpstreamState::sharedFallback);
    EXPECT_EQ(page.state("r1").fallbackError, std::nullopt);
}

TEST_F(FallbackRequestTest, AFailedRequestShowsItsSentenceAndKeepsTheState) {
    server.on("POST", kPath, ScriptedResponse::problem(409, "conflict"));
    DedicatedIPsPage page(*model, QStringLiteral("r1"));
    page.setSharedFallback(ip(), true);
    QTRY_VERIFY_WITH_TIMEOUT(page.state("r1").fallbackError.has_value(), 10000);
    EXPECT_EQ(page.state("r1").fallbackError, fallbackFailureText());
    // The refused request must leave the model at the seeded state, down.
    EXPECT_EQ(ip().upstreamState, DedicatedIP::UpstreamState::down);
}
