/*
 * Opens the service status sheet against a scripted server and reads what it shows back from its
 * child widgets by name. Each test scripts the answer to GET /v1/status before it calls open(),
 * which fixes the sheet's moment, renders, waits for the load to end and renders again. The sheets
 * of one test share the fixture's billing model, so a status loaded by one is held for the next,
 * and several tests build on that order. Further tests cover a failing first load, count the
 * widgets made by updates and take pictures.
 */
#include "../Support/CensusMoments.h"
#include "../Support/ServiceModelFixture.h"
#include "Gallery.h"
#include "Views/WidgetCensus.h"

#include "Views/ServiceStatus/ServiceStatusSheet.h"

#include "Screens/ServiceStatus/ServiceStatusTexts.h"

#include "Kit/Components/NoticeCard.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Look/Environment.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Text/Text.h"

#include <QSignalSpy>

using namespace corvane;
using namespace corvane::test;
namespace T = ServiceStatusTexts;

namespace {

const QSize kSize(560, 620);
// Five minutes after the updatedAt that statusJSON sends, and fixed, so that texts that depend on
// the time come out the same on each run.
const QDateTime kNow(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);

// The overall level is also the level of the VPN tunnels, while the other components keep theirs.
// They form three groups: two rows under service, one under locations and one under payments.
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
        // This incident has no resolvedAt and is still going on; the one after it was resolved 70
        // minutes after it started.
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
    // The spy is connected before the first render, because the load may end during it and a later
    // spy would miss the signal. The second render lays out what the load brought.
    void open(ServiceStatusSheet& sheet) {
        QSignalSpy loaded(&sheet, &ServiceStatusSheet::loaded);
        EnvironmentValues::setFixedNow(&sheet, kNow);
        render(&sheet, kSize);
        // Passes at once if the signal has already come, otherwise waits up to 30 seconds. A
        // failed load must give the signal too, since tests open sheets on a 500 answer.
        ASSERT_TRUE(!loaded.isEmpty() || loaded.wait(30000));
        render(&sheet, kSize);
    }
};

// The widget by that name, while it shows in the sheet.
template <typename W> W* showing(QWidget& sheet, const char* name) {
    auto* widget = sheet.findChild<W*>(QString::fromLatin1(name));
    // Visible relative to the sheet, so this also works while the sheet itself is not on screen. A
    // widget that exists but is hidden counts as missing.
    return widget && widget->isVisibleTo(&sheet) ? widget : nullptr;
}

// Counts only dividers that show, as hidden ones may stay in the tree. The full sample gives 1:
// its service group has two rows and the other two groups have one each.
qsizetype dividersShown(QWidget& sheet) {
    qsizetype shown = 0;
    for (RowDivider* divider : sheet.findChildren<RowDivider*>())
        shown += divider->isVisibleTo(&sheet) ? 1 : 0;
    return shown;
}

} // namespace

TEST_F(ServiceStatusSheetTest, LoadsEachOpeningAndKeepsTheLastStatusThroughAFailure) {
    answer("GET", "/status", statusJSON("operational", false));
    {
        ServiceStatusSheet first(*billing);
        // Before open(): nothing is held yet, so the sheet starts out with its loading indicator.
        EXPECT_TRUE(showing<LoadingIndicator>(first, "loading"));
        open(first);
        ASSERT_TRUE(billing->status());
        EXPECT_EQ(first.findChild<NoticeCard*>("summary")->title()->fullText(), "Everything's working");
        EXPECT_FALSE(showing<QWidget>(first, "incident:i1"));
        // Dividers only between the rows of a group.
        EXPECT_EQ(dividersShown(first), 1);
    }
    // open() renders twice, yet one opening may send only one request.
    EXPECT_EQ(server.requests("GET", "/v1/status").size(), 1);

    answer("GET", "/status", statusJSON("outage", true));
    {
        ServiceStatusSheet second(*billing);
        // The last status shows while the new one loads.
        EXPECT_EQ(second.findChild<NoticeCard*>("summary")->title()->fullText(), "Everything's working");
        open(second);
        EXPECT_EQ(second.findChild<NoticeCard*>("summary")->title()->fullText(),
                  "Part of CorvaneVPN is down");
        EXPECT_TRUE(showing<QWidget>(second, "incident:i1"));
    }

    // From here the service fails, while the model still holds the outage that the second sheet
    // loaded.
    server.on("GET", "/v1/status", ScriptedResponse{500, {}, "down"});
    ServiceStatusSheet third(*billing);
    open(third);
    EXPECT_EQ(third.error(), "Couldn't load the status. Check your connection and try again.");
    // The sheet knows its error but does not show it, because the held status is still there to
    // read.
    EXPECT_FALSE(showing<Text>(third, "error"));
    EXPECT_TRUE(showing<NoticeCard>(third, "summary"));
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
    // open() is left out, so the summary is read without waiting for a new load. Its line must
    // count from kNow, not from the real time.
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.findChild<NoticeCard*>("summary")->message()->fullText(),
              T::updatedLine(billing->status()->updatedAt, kNow));
}

// The counterpart of a failure with a status held: here the model has nothing to fall back on, so
// the error takes the summary's place.
TEST_F(ServiceStatusSheetTest, AFailedFirstLoadShowsItsSentence) {
    server.on("GET", "/v1/status", ScriptedResponse{500, {}, "down"});
    ServiceStatusSheet sheet(*billing);
    open(sheet);
    EXPECT_FALSE(showing<NoticeCard>(sheet, "summary"));
    ASSERT_TRUE(showing<Text>(sheet, "error"));
    EXPECT_EQ(sheet.findChild<Text*>("error")->fullText(),
              "Couldn't load the status. Check your connection and try again.");
    galleryShot("ServiceStatusSheet-error", &sheet, kSize);
}

// Built once, the sheet only updates: a minute of status ticks, a switch of place, a sign-out and
// in, and a status that arrives with a component's level and the overall state moved make no widget.
TEST_F(ServiceStatusSheetTest, TheSheetMakesNoWidgetAfterItsFirstBuild) {
    answer("GET", "/status", statusJSON("operational", false));
    ServiceStatusSheet sheet(*billing);
    open(sheet);
    // Kept to compare with after the new status: the same address means that the row was updated
    // in place.
    auto* tunnels = showing<QWidget>(sheet, "component:tunnels");
    ASSERT_TRUE(tunnels);
    ::WidgetCensus census;
    liveThroughAMinute(*model, {.elsewhere = QStringLiteral("de-fra")});
    // A changed copy is handed to the model directly, with no request. Index 1 is the VPN tunnels,
    // the second component in statusJSON.
    ServiceStatus moved = *billing->status();
    moved.overall = ServiceStatus::Level::outage;
    moved.components[1].level = ServiceStatus::Level::outage;
    moved.updatedAt = moved.updatedAt.addSecs(60);
    billing->setStatus(moved);
    render(&sheet, kSize);
    EXPECT_EQ(sheet.findChild<NoticeCard*>("summary")->title()->fullText(), "Part of CorvaneVPN is down");
    EXPECT_EQ(showing<QWidget>(sheet, "component:tunnels"), tunnels);
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}

TEST_F(ServiceStatusSheetTest, Gallery) {
    {
        // Pictured first and without open(), while the model holds no status; after a pass of the
        // loop below, a new sheet would start from the held one.
        ServiceStatusSheet loading(*billing);
        galleryShot("ServiceStatusSheet-loading", &loading, kSize);
    }
    for (const char* overall : {"operational", "outage"}) {
        // Wrapped in a QByteArray to compare the text, as two plain character pointers would
        // compare by address. Only the outage comes with incidents.
        answer("GET", "/status", statusJSON(overall, QByteArray(overall) == "outage"));
        ServiceStatusSheet sheet(*billing);
        open(sheet);
        galleryShot(QStringLiteral("ServiceStatusSheet-") + overall, &sheet, kSize);
    }
}
