#include "ViewTestSupport.h"

#include "Views/DedicatedIPs/DedicatedIPsPage.h"

#include "Model/AppModel.h"
#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"
#include "Tunnel/SimulatedDriver.h"

#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/ServerScope.h"
#include "Facade/Session/SessionStore.h"
#include "Secrets/InMemorySecretStore.h"

#include "AwaitTask.h"
#include "LocalHTTPServer.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

using namespace corvane;
using corvane::test::LocalHTTPServer;
using corvane::test::ScriptedResponse;
using corvane::test::ViewTest;

namespace {

const QString kPath = QStringLiteral("/v1/dedicated-ips/r1/shared-fallback");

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
        auto secrets =
            std::make_shared<InMemorySecretStore>(QHash<Secret, QString>{{Secret::deviceID, "mac-1"}});
        suite = platform::Defaults::suite(QStringLiteral("corvanevpn.viewtest.") +
                                          QUuid::createUuid().toString(QUuid::WithoutBraces));
        preferences = std::make_unique<Preferences>(suite, ServerScope::current());
        auto session =
            std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
        corvane::test::await(
            session->store({QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600)},
                           QStringLiteral("refresh-1")));
        auto api = std::make_shared<CorvaneVPNAPI>(QUrl(server.baseUrl().toString() + QStringLiteral("/v1")),
                                                   session);
        model =
            std::make_unique<AppModel>(api, secrets, std::make_shared<SimulatedDriver>(suite),
                                       preferences.get(), AppPlatform::preview(QStringLiteral("computer")));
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
        preferences.reset();
        ViewTest::TearDown();
    }

    const DedicatedIP& ip() const { return model->dedicatedIPs().first(); }

    LocalHTTPServer server;
    platform::Defaults* suite = nullptr;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<AppModel> model;
};

} // namespace

TEST_F(FallbackRequestTest, ASecondPressWhileOneRunsSendsNothing) {
    server.on("POST", kPath, answer(QStringLiteral("shared_fallback")));
    server.hold("POST", kPath);
    DedicatedIPsPage page(*model, QStringLiteral("r1"));
    const DedicatedIP before = ip();
    page.setSharedFallback(before, true);
    QTRY_COMPARE_WITH_TIMEOUT(server.requests("POST", kPath).size(), 1, 10000);
    EXPECT_TRUE(page.state("r1").fallbackBusy);
    QCoreApplication::processEvents();
    auto* button = page.findChild<QAbstractButton*>("fallback-r1");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());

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
    EXPECT_EQ(ip().upstreamState, DedicatedIP::UpstreamState::down);
}
