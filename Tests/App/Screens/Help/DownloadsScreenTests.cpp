/*
 * Checks when the downloads screen gets its store links, against a scripted web payments response.
 * The fixture starts a session, then builds the billing model and the screen on top of it; a test
 * scripts the response first, loads, and then reads the screen. The billing model holds the links
 * between screens, so a second screen built on it starts with them and sends no request of its
 * own.
 */
#include "../../Model/AccountService.h"

#include "Screens/Help/DownloadsScreen.h"

#include "AwaitTask.h"
#include "Billing/BillingModel.h"

#include <QSignalSpy>

namespace corvane::test {
namespace {

constexpr int kTimeoutMs = 10000;

// The signed-in account before the downloads sheet; each test answers the web payments record.
class DownloadsScreenTest : public AccountTest {
protected:
    DownloadsScreenTest() {
        await(model->startSession());
        billing = std::make_unique<BillingModel>(model->billingHost());
        screen = std::make_unique<DownloadsScreen>(*billing);
    }
    // Released in reverse order of building: the screen was given *billing, and billing was built
    // from the base class's model, which outlives both.
    ~DownloadsScreenTest() override {
        screen.reset();
        billing.reset();
    }

    void answerStores(const char* appStore, const char* googlePlay) {
        server.on("GET", QStringLiteral("/v1/web-payments"),
                  data(200, QJsonObject{{"enabled", true},
                                        {"notice", ""},
                                        {"appStoreUrl", appStore},
                                        {"googlePlayUrl", googlePlay}}));
    }
    // The spy is attached before the call so that a signal emitted during load() counts too;
    // wait() sees later emissions alone and would then run out its ten seconds.
    void load() {
        QSignalSpy loaded(screen.get(), &DownloadsScreen::loaded);
        screen->load();
        ASSERT_TRUE(!loaded.isEmpty() || loaded.wait(kTimeoutMs));
    }

    std::unique_ptr<BillingModel> billing;
    std::unique_ptr<DownloadsScreen> screen;
};

} // namespace

TEST_F(DownloadsScreenTest, WaitsForTheStoreLinksAndLoadsThemOnlyWhileNoneAreHeld) {
    answerStores("https://apps.example.com/corvanevpn", "");
    EXPECT_TRUE(screen->waiting());
    EXPECT_FALSE(screen->appStore());
    QSignalSpy waiting(screen.get(), &DownloadsScreen::waitingChanged);
    QSignalSpy googlePlay(screen.get(), &DownloadsScreen::googlePlayChanged);
    load();
    EXPECT_FALSE(screen->waiting());
    EXPECT_EQ(screen->appStore(), QUrl("https://apps.example.com/corvanevpn"));
    // An empty link names no store.
    EXPECT_FALSE(screen->googlePlay());
    EXPECT_EQ(waiting.count(), 1);
    EXPECT_EQ(googlePlay.count(), 0);

    // Taken before the second screen exists, so a request by that screen would leave the final
    // count at asked + 1.
    const qsizetype asked = count("GET", "/v1/web-payments");
    DownloadsScreen again(*billing);
    EXPECT_EQ(again.appStore(), screen->appStore());
    QSignalSpy loaded(&again, &DownloadsScreen::loaded);
    again.load();
    ASSERT_TRUE(!loaded.isEmpty() || loaded.wait(kTimeoutMs));
    EXPECT_EQ(count("GET", "/v1/web-payments"), asked);
}

TEST_F(DownloadsScreenTest, WithoutTheRecordBothStoresKeepWaiting) {
    // The load still ends with the loaded signal after a 500, which the helper depends on; what
    // stays is the waiting state.
    server.on("GET", QStringLiteral("/v1/web-payments"), ScriptedResponse{500, {}, "down"});
    load();
    EXPECT_TRUE(screen->waiting());
    EXPECT_FALSE(screen->appStore());
    EXPECT_FALSE(screen->googlePlay());
}

} // namespace corvane::test
