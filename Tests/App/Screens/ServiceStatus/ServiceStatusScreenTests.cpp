/*
 * Checks the service status sheet, first the pure functions that choose its words and tones, then
 * the screen itself. The screen tests script the answer for the status path on a local server,
 * load through the screen and compare the values it shows. The loaded status is held by the
 * billing model, so a second screen over the same model starts with it. The screen's clock is
 * fixed, which keeps every text about time repeatable.
 */
#include "../../Model/AccountService.h"

#include "Screens/ScreenClock.h"
#include "Screens/ServiceStatus/ServiceStatusScreen.h"
#include "Screens/ServiceStatus/ServiceStatusTexts.h"

#include "AwaitTask.h"
#include "Billing/BillingModel.h"

#include <QSignalSpy>

namespace corvane::test {
namespace {

namespace T = ServiceStatusTexts;
using Level = ServiceStatus::Level;
using Tone = StatusTone;

// An upper limit only: a wait ends as soon as its signal arrives.
constexpr int kTimeoutMs = 10000;
// The scripted status was updated at 11:55, five minutes before this, which is why the tests
// expect kNow.addSecs(-300).
const QDateTime kNow(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
// Written out in full here, so a change to the sentence on the screen has to be made in both
// places.
const QString kFailed = QStringLiteral("Couldn't load the status. Check your connection and try again.");

ServiceStatus::Component component(const char* id, const char* group, Level level = Level::operational) {
    return {id, QStringLiteral("Component %1").arg(id), group, level};
}

// The tunnels argument sets both the overall level and that of the tunnels component, while card
// payments stay degraded throughout. Payments come first in the list so that the screen's own
// order of groups can be told apart from the order received.
QJsonObject statusJSON(const char* tunnels, bool incident) {
    QJsonArray incidents;
    if (incident)
        incidents.append(QJsonObject{{"id", "i1"},
                                     {"title", "Slow connections in Frankfurt"},
                                     {"update", "We moved traffic to a second data centre."},
                                     {"impact", "outage"},
                                     {"status", "monitoring"},
                                     {"startedAt", "2026-03-05T09:30:00Z"}});
    return {
        {"overall", tunnels},
        {"components",
         QJsonArray{
             QJsonObject{
                 {"id", "cards"}, {"name", "Card payments"}, {"group", "payments"}, {"status", "degraded"}},
             QJsonObject{
                 {"id", "tunnels"}, {"name", "VPN tunnels"}, {"group", "service"}, {"status", tunnels}}}},
        {"incidents", incidents},
        {"updatedAt", "2026-03-05T11:55:00Z"}};
}

// The signed-in account before the service status sheet, its moment held at noon.
class ServiceStatusScreenTest : public AccountTest {
protected:
    // The session has to be running before the billing model is made from it, and the screen is
    // built on that billing model. Fixing the clock last keeps the real time out of all that the
    // tests compare.
    ServiceStatusScreenTest() {
        await(model->startSession());
        billing = std::make_unique<BillingModel>(model->billingHost());
        screen = std::make_unique<ServiceStatusScreen>(*billing);
        screen->clock()->setFixedNow(kNow);
    }
    // Taken down in the reverse order of building: the screen refers to the billing model, and
    // both must go before the base fixture and its model do.
    ~ServiceStatusScreenTest() override {
        screen.reset();
        billing.reset();
    }

    // Called again between loads to change what the next one receives.
    void answerStatus(const char* tunnels, bool incident) {
        server.on("GET", QStringLiteral("/v1/status"), data(200, statusJSON(tunnels, incident)));
    }
    void failStatus() { server.on("GET", QStringLiteral("/v1/status"), ScriptedResponse{500, {}, "down"}); }
    // The wait sees only signals that arrive after it begins, so this relies on a load that ends
    // after load() has returned. A failed assertion leaves just this helper, and the calling test
    // goes on.
    void load(ServiceStatusScreen& loading) {
        QSignalSpy loaded(&loading, &ServiceStatusScreen::loaded);
        loading.load();
        ASSERT_TRUE(loaded.wait(kTimeoutMs));
    }

    std::unique_ptr<BillingModel> billing;
    std::unique_ptr<ServiceStatusScreen> screen;
};

} // namespace

TEST(ServiceStatusTextsTest, LevelsGroupsAndIncidents) {
    EXPECT_EQ(T::look(Level::operational),
              (T::LevelLook{"Everything's working", "checkmark.circle.fill", Tone::green}));
    EXPECT_EQ(T::look(Level::degraded).tone, Tone::amber);
    EXPECT_EQ(T::look(Level::outage),
              (T::LevelLook{"Part of CorvaneVPN is down", "exclamationmark.triangle.fill", Tone::coral}));
    EXPECT_EQ(T::look(Level::maintenance).title, "Maintenance in progress");
    EXPECT_EQ(T::word(Level::maintenance), "Maintenance");

    // Payments come before service here and one component has a group without a title of its own.
    // The result must put service first, keep s1 before s2 inside it and leave out the "billing"
    // one: four components in, three shown in two groups.
    const QList<ServiceStatus::Component> components{component("p1", "payments"), component("s1", "service"),
                                                     component("x", "billing"), component("s2", "service")};
    const QList<T::Group> groups = T::componentGroups(components);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].title, "Service");
    EXPECT_EQ(groups[0].components, (QList{components[1], components[3]}));
    EXPECT_EQ(groups[1].title, "Payments");

    ServiceStatus::Incident incident{"i", "t", "u", Level::outage, kNow, std::nullopt};
    EXPECT_EQ(T::incidentPill(incident), (T::IncidentPill{"Ongoing", Tone::coral}));
    // The impact is still an outage; a time of resolution alone turns the pill to "Resolved" and
    // green.
    incident.resolvedAt = kNow;
    EXPECT_EQ(T::incidentPill(incident), (T::IncidentPill{"Resolved", Tone::green}));
    // Just the frame of the sentence is checked, not how the time inside it is worded.
    EXPECT_TRUE(T::updatedLine(kNow.addSecs(-300), kNow).startsWith("Updated "));
    EXPECT_TRUE(T::updatedLine(kNow.addSecs(-300), kNow).endsWith("."));
}

TEST_F(ServiceStatusScreenTest, ShowsTheLoadedStatusByAreaAndAnnouncesOnlyWhatChanged) {
    answerStatus("operational", false);
    EXPECT_TRUE(screen->loading());
    EXPECT_FALSE(screen->summary());
    load(*screen);
    EXPECT_FALSE(screen->loading());
    EXPECT_FALSE(screen->failure());
    ASSERT_TRUE(screen->summary());
    // The summary follows the overall level, not the worst component: card payments are degraded,
    // yet it says that everything works.
    EXPECT_EQ(*screen->summary(),
              (StatusSummaryShown{"Everything's working", "checkmark.circle.fill", Tone::green,
                                  T::updatedLine(kNow.addSecs(-300), kNow)}));
    // Service before Payments, whatever order the service lists them in.
    const QList<StatusGroupShown> groups{
        {"Service", {{"tunnels", "VPN tunnels", "Operational", Tone::green}}},
        {"Payments", {{"cards", "Card payments", "Degraded", Tone::amber}}}};
    EXPECT_EQ(screen->groups(), groups);
    EXPECT_TRUE(screen->incidents().isEmpty());

    // The spies start after the first load, so the same answer loaded again must leave both at
    // zero.
    QSignalSpy groupsChanged(screen.get(), &ServiceStatusScreen::groupsChanged);
    QSignalSpy summaryChanged(screen.get(), &ServiceStatusScreen::summaryChanged);
    load(*screen);
    EXPECT_EQ(groupsChanged.count(), 0);
    EXPECT_EQ(summaryChanged.count(), 0);

    answerStatus("outage", true);
    load(*screen);
    EXPECT_EQ(screen->summary()->title, "Part of CorvaneVPN is down");
    EXPECT_EQ(screen->summary()->tone, Tone::coral);
    EXPECT_EQ(screen->groups()[0].components[0].level, "Outage");
    ASSERT_EQ(screen->incidents().size(), 1);
    const StatusIncidentShown incident = screen->incidents()[0];
    EXPECT_EQ(incident.id, "i1");
    EXPECT_EQ(incident.title, "Slow connections in Frankfurt");
    // The scripted incident is in the state "monitoring" and carries no time of resolution, so it
    // counts as ongoing.
    EXPECT_EQ(incident.state, "Ongoing");
    EXPECT_EQ(incident.tone, Tone::coral);
    EXPECT_FALSE(incident.started.isEmpty());

    // The summary's time follows the screen's moment.
    screen->clock()->setFixedNow(kNow.addSecs(3600));
    // Recomputes on the spot, so the check below need not wait for the event loop.
    screen->updateNow();
    EXPECT_EQ(screen->summary()->updated, T::updatedLine(kNow.addSecs(-300), kNow.addSecs(3600)));
}

// A failed load shows its sentence only while no status is held; an older status stays in its place.
TEST_F(ServiceStatusScreenTest, AFailureShowsOnlyWhileNoStatusIsHeld) {
    failStatus();
    load(*screen);
    EXPECT_EQ(screen->failure(), kFailed);
    EXPECT_FALSE(screen->loading());
    EXPECT_FALSE(screen->summary());

    answerStatus("operational", false);
    load(*screen);
    EXPECT_FALSE(screen->failure());
    ASSERT_TRUE(screen->summary());

    failStatus();
    // A new screen has no status of its own, but the billing model still holds the one loaded
    // above.
    ServiceStatusScreen reopened(*billing);
    EXPECT_FALSE(reopened.loading()) << "the held status shows at once";
    load(reopened);
    // The error of the load is kept, while failure(), which decides whether the sentence shows,
    // stays empty because there is a status to show in its place.
    EXPECT_EQ(reopened.loadError(), kFailed);
    EXPECT_FALSE(reopened.failure());
    EXPECT_EQ(reopened.summary()->title, "Everything's working");
}

} // namespace corvane::test
