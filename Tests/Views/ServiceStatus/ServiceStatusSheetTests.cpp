#include "../Support/ServiceModelFixture.h"
#include "Gallery.h"

#include "Views/ServiceStatus/ServiceStatusSheet.h"
#include "Views/ServiceStatus/ServiceStatusTexts.h"

#include "Kit/Components/NoticeCard.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Look/Environment.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Text/Text.h"

#include <QSignalSpy>

using namespace corvane;
using namespace corvane::test;
namespace T = ServiceStatusTexts;
using Level = ServiceStatus::Level;
using Tone = StatusPill::Tone;

namespace {

const QSize kSize(560, 620);
const QDateTime kNow(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);

ServiceStatus::Component component(const char* id, const char* group, Level level = Level::operational) {
    return {id, QStringLiteral("Component %1").arg(id), group, level};
}

QJsonObject statusJSON(const char* overall, bool incidents) {
    QJsonArray components{
        QJsonObject{
            {"id", "api"}, {"name", "Sign-in and accounts"}, {"group", "service"}, {"status", "operational"}},
        QJsonObject{{"id", "tunnels"}, {"name", "VPN tunnels"}, {"group", "service"}, {"status", overall}},
        QJsonObject{{"id", "eu"}, {"name", "Europe"}, {"group", "locations"}, {"status", "operational"}},
        QJsonObject{
            {"id", "cards"}, {"name", "Card payments"}, {"group", "payments"}, {"status", "degraded"}},
    };
    QJsonArray list;
    if (incidents) {
        // Fewer components, so that the picture shows the incidents whole.
        components = {components[1]};
        list.append(QJsonObject{{"id", "i1"},
                                {"title", "Slow connections in Frankfurt"},
                                {"update", "We moved traffic to a second data centre and are watching it."},
                                {"impact", "outage"},
                                {"status", "monitoring"},
                                {"startedAt", "2026-03-05T09:30:00Z"}});
        list.append(QJsonObject{{"id", "i2"},
                                {"title", "Card payments declined"},
                                {"update", "Fixed with our payment provider."},
                                {"impact", "degraded"},
                                {"status", "resolved"},
                                {"startedAt", "2026-03-04T16:00:00Z"},
                                {"resolvedAt", "2026-03-04T17:10:00Z"}});
    }
    return {{"overall", overall},
            {"components", components},
            {"incidents", list},
            {"updatedAt", "2026-03-05T11:55:00Z"}};
}

class ServiceStatusSheetTest : public BareServiceModelTest {
protected:
    void open(ServiceStatusSheet& sheet) {
        QSignalSpy loaded(&sheet, &ServiceStatusSheet::loaded);
        EnvironmentValues::setFixedNow(&sheet, kNow);
        render(&sheet, kSize);
        ASSERT_TRUE(!loaded.isEmpty() || loaded.wait(30000));
        render(&sheet, kSize);
    }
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

    const QList<ServiceStatus::Component> components{component("p1", "payments"), component("s1", "service"),
                                                     component("x", "billing"), component("s2", "service")};
    const QList<T::Group> groups = T::componentGroups(components);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].title, "Service");
    EXPECT_EQ(groups[0].components, (QList{components[1], components[3]}));
    EXPECT_EQ(groups[1].title, "Payments");

    ServiceStatus::Incident incident{"i", "t", "u", Level::outage, kNow, std::nullopt};
    EXPECT_EQ(T::incidentPill(incident), (T::IncidentPill{"Ongoing", Tone::coral}));
    incident.resolvedAt = kNow;
    EXPECT_EQ(T::incidentPill(incident), (T::IncidentPill{"Resolved", Tone::green}));
    EXPECT_TRUE(T::updatedLine(kNow.addSecs(-300), kNow).startsWith("Updated "));
    EXPECT_TRUE(T::updatedLine(kNow.addSecs(-300), kNow).endsWith("."));
}

TEST_F(ServiceStatusSheetTest, LoadsEachOpeningAndKeepsTheLastStatusThroughAFailure) {
    answer("GET", "/status", statusJSON("operational", false));
    {
        ServiceStatusSheet first(*billing);
        EXPECT_TRUE(first.findChild<LoadingIndicator*>("loading"));
        open(first);
        ASSERT_TRUE(billing->status());
        EXPECT_EQ(first.findChild<NoticeCard*>("summary")->title()->fullText(), "Everything's working");
        EXPECT_FALSE(first.findChild<QWidget*>("incident:i1"));
        // Dividers only between the rows of a group.
        EXPECT_EQ(first.findChildren<RowDivider*>().size(), 1);
    }
    EXPECT_EQ(server.requests("GET", "/v1/status").size(), 1);

    answer("GET", "/status", statusJSON("outage", true));
    {
        ServiceStatusSheet second(*billing);
        // The last status shows while the new one loads.
        EXPECT_EQ(second.findChild<NoticeCard*>("summary")->title()->fullText(), "Everything's working");
        open(second);
        EXPECT_EQ(second.findChild<NoticeCard*>("summary")->title()->fullText(),
                  "Part of CorvaneVPN is down");
        EXPECT_TRUE(second.findChild<QWidget*>("incident:i1"));
    }

    server.on("GET", "/v1/status", ScriptedResponse{500, {}, "down"});
    ServiceStatusSheet third(*billing);
    open(third);
    EXPECT_EQ(third.error(), "Couldn't load the status. Check your connection and try again.");
    EXPECT_FALSE(third.findChild<Text*>("error"));
    EXPECT_TRUE(third.findChild<NoticeCard*>("summary"));
}

// The summary's time is measured against the sheet's moment, also for the status held before it opened.
TEST_F(ServiceStatusSheetTest, TheHeldStatusIsTimedByTheSheetsMoment) {
    answer("GET", "/status", statusJSON("operational", false));
    {
        ServiceStatusSheet first(*billing);
        open(first);
    }
    ASSERT_TRUE(billing->status());
    ServiceStatusSheet sheet(*billing);
    EnvironmentValues::setFixedNow(&sheet, kNow);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.findChild<NoticeCard*>("summary")->message()->fullText(),
              T::updatedLine(billing->status()->updatedAt, kNow));
}

TEST_F(ServiceStatusSheetTest, AFailedFirstLoadShowsItsSentence) {
    server.on("GET", "/v1/status", ScriptedResponse{500, {}, "down"});
    ServiceStatusSheet sheet(*billing);
    open(sheet);
    ASSERT_TRUE(sheet.findChild<Text*>("error"));
    EXPECT_EQ(sheet.findChild<Text*>("error")->fullText(),
              "Couldn't load the status. Check your connection and try again.");
    galleryShot("ServiceStatusSheet-error", &sheet, kSize);
}

TEST_F(ServiceStatusSheetTest, Gallery) {
    {
        ServiceStatusSheet loading(*billing);
        galleryShot("ServiceStatusSheet-loading", &loading, kSize);
    }
    for (const char* overall : {"operational", "outage"}) {
        answer("GET", "/status", statusJSON(overall, QByteArray(overall) == "outage"));
        ServiceStatusSheet sheet(*billing);
        open(sheet);
        galleryShot(QStringLiteral("ServiceStatusSheet-") + overall, &sheet, kSize);
    }
}
