/*
 * Performs each widget intent and checks the request it leaves in the app group's inbox and the
 * notification that announces it. The fixture supplies the group's suite, a listener counts and
 * awaits notifications, and taken() empties the inbox. Each test has to use up the announcements
 * it causes, because notifications arrive later than the call that posts them.
 */
#include "../../Shared/AppGroupFixture.h"

#include "Intents.h"

#include "SharedStatusStore.h"
#include "WidgetRequestInbox.h"

#include "OwnNotifications.h"

#include "AwaitTask.h"
#include "DarwinNotifications/DarwinNotificationCenter.h"

using namespace corvane;

namespace {

class IntentsTest : public test::AppGroupTest {
protected:
    // Taking also removes the request, so a second call without a new intent gives no value.
    std::optional<WidgetRequest> taken() {
        return corvane::test::await(WidgetRequestInbox::take(suite, QDateTime::currentDateTimeUtc()));
    }
    test::OwnNotifications own;
};

const PlaceEntity kPlace{QStringLiteral("smart"), QStringLiteral("Fastest"), QStringLiteral("Personal")};

} // namespace

TEST_F(IntentsTest, EachIntentLeavesItsRequestAndAnnouncesIt) {
    struct Case {
        const char* name;
        std::function<void()> perform;
        // The request expected in the inbox, compared whole, so a place identifier that is missing
        // or extra fails the case.
        WidgetRequest request;
    };
    const Case cases[] = {
        {"connect", [] { ConnectIntent().perform(); }, WidgetRequest::connect()},
        {"disconnect", [] { DisconnectIntent().perform(); }, WidgetRequest::disconnect()},
        {"toggle on", [] { ToggleVPNIntent{true}.perform(); }, WidgetRequest::connect()},
        {"toggle off", [] { ToggleVPNIntent{false}.perform(); }, WidgetRequest::disconnect()},
        {"connect to", [] { ConnectToIntent{kPlace}.perform(); },
         WidgetRequest::connect(QStringLiteral("smart"))},
        // Only the identifier travels; name and owner are the entity's, not the application's.
        {"connect to, other name",
         [] {
             ConnectToIntent{{QStringLiteral("dedicated:d1:nl-ams"), QString(), QString()}}.perform();
         },
         WidgetRequest::connect(QStringLiteral("dedicated:d1:nl-ams"))},
    };
    for (const Case& c : cases) {
        c.perform();
        // Waiting first uses up this case's announcement, so the next case can't mistake it for
        // its own.
        EXPECT_TRUE(own.waitFor(WidgetRequestInbox::notification)) << c.name;
        EXPECT_EQ(taken(), c.request) << c.name;
    }
}

TEST_F(IntentsTest, TheLaterOfTwoRequestsWins) {
    ConnectIntent().perform();
    DisconnectIntent().perform();
    // The inbox holds one request: the second intent replaced the first instead of queueing behind
    // it.
    EXPECT_EQ(taken(), WidgetRequest::disconnect());
    EXPECT_EQ(taken(), std::nullopt);
    // Both announcements come back before the test ends; one still on its way would reach the
    // next test's listener.
    EXPECT_TRUE(own.waitFor(WidgetRequestInbox::notification));
    EXPECT_TRUE(own.waitFor(WidgetRequestInbox::notification));
}

TEST_F(IntentsTest, WithoutAnAppGroupNothingIsStoredOrAnnounced) {
    useAppGroup(QJsonValue::Undefined);
    ConnectIntent().perform();
    ToggleVPNIntent{false}.perform();
    ConnectToIntent{kPlace}.perform();
    // Absence can't be waited for, so a marker is posted after the intents. Once it has arrived,
    // an announcement posted before it would have been counted too, and the zero below means
    // something.
    platform::DarwinNotificationCenter::shared().post(QStringLiteral("test.later"));
    ASSERT_TRUE(own.waitFor(QStringLiteral("test.later")));
    EXPECT_EQ(own.count(WidgetRequestInbox::notification), 0);
    EXPECT_TRUE(suite->dictionaryRepresentation().isEmpty());
}

TEST(IntentTitlesTest, TitlesAsTheUserSeesThem) {
    EXPECT_EQ(ConnectIntent::title(), "Connect CorvaneVPN");
    EXPECT_EQ(DisconnectIntent::title(), "Disconnect CorvaneVPN");
    EXPECT_EQ(ToggleVPNIntent::title(), "Turn CorvaneVPN On or Off");
    EXPECT_EQ(ToggleVPNIntent::valueTitle(), "On");
    EXPECT_EQ(ConnectToIntent::title(), "Connect CorvaneVPN To");
    EXPECT_EQ(ConnectToIntent::placeTitle(), "Location");
}
