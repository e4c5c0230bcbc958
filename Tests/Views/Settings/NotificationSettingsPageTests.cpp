// The notifications tab against a local service: its switches and device rows follow what the
// service holds, a refused change says so, and living through a minute makes none of them anew.

#include "../Support/CensusMoments.h"
#include "../Support/ServiceModel.h"
#include "../Support/Settle.h"
#include "ViewTestSupport.h"
#include "Views/WidgetCensus.h"

#include "Views/Settings/NotificationSettingsPage.h"

#include "Kit/Text/Text.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>

namespace corvane {
namespace {

using test::ScriptedResponse;
using test::ServiceModel;

// The seven topics in the loop are off and only securityPush follows the argument, so a switch
// that comes up on can't owe it to another topic.
QJsonObject userJson(bool securityPush) {
    QJsonObject notifications;
    for (const char* key : {"accountPush", "announcementsPush", "productNews", "renewalEmail", "renewalPush",
                            "renewalWhatsapp", "securityEmail"})
        notifications.insert(QLatin1String(key), false);
    notifications.insert(QStringLiteral("securityPush"), securityPush);
    return {{"country", "NG"},
            {"createdAt", "2024-05-01T09:30:00Z"},
            {"email", "ada@example.com"},
            {"id", "u1"},
            {"isStaff", false},
            {"mfaEnabled", true},
            {"mfaRequired", false},
            {"name", "Ada Obi"},
            {"notifications", notifications},
            {"preferredCurrency", "NGN"},
            {"referralCode", "ADA1"},
            {"status", "active"},
            {"trialUsed", true}};
}

// Serves both as an item of the device list and as the answer to a change, so a test can answer
// with the same device in its new state.
QJsonObject installationJson(const QString& id, const QString& label, bool enabled) {
    return {{"appVersion", "2.4.0"},
            {"createdAt", "2027-04-01T09:30:00Z"},
            {"current", false},
            {"enabled", enabled},
            {"id", id},
            {"label", label},
            {"lastSeenAt", "2027-05-01T09:30:00Z"},
            {"osPermission", true},
            {"platform", "macos"}};
}

// The page is declared after the service and so is destroyed first, while the model it was built
// on still exists. It is null until open() is called.
struct NotificationsTab : test::ViewTest {
    ServiceModel served{ServiceModel::Sample::account};
    std::unique_ptr<NotificationSettingsPage> page;

    // The answers are set before the page is built, so that its first load already finds them. The
    // security switch coming into view is the sign that the account has arrived; settling then
    // lets the rest finish before a test clicks or counts.
    void open(const QJsonArray& installations) {
        served.answer("GET", QStringLiteral("/me"), userJson(true));
        answerInstallations(installations);
        page = std::make_unique<NotificationSettingsPage>(*served.model);
        page->resize(560, 600);
        page->show();
        ASSERT_TRUE(ServiceModel::eventually([this] {
            QCheckBox* security = box(QStringLiteral("topicSecurity"));
            return security && security->isVisible();
        }));
        test::settle();
    }
    // Apart from open(), so that a test can change the list under a page that is already built.
    void answerInstallations(const QJsonArray& installations) {
        served.answer("GET", QStringLiteral("/push-installations"), QJsonObject{{"items", installations}});
    }
    // The name may belong to the check box itself or to a row around it; for a row, the check box
    // inside is returned. The result is null while no such widget exists, which lets tests wait
    // for a device to arrive. Needs a page, so call open() first.
    QCheckBox* box(const QString& name) const {
        QWidget* found = page->findChild<QWidget*>(name);
        if (!found)
            return nullptr;
        return qobject_cast<QCheckBox*>(found) ? qobject_cast<QCheckBox*>(found)
                                               : found->findChild<QCheckBox*>();
    }
};

TEST_F(NotificationsTab, ShowsTheServicesSwitchesAndDevicesAndSendsAChange) {
    // Scripted before the click that sends the change, and answering with the device switched on,
    // as the service would hold it afterwards.
    served.server.on(
        "PATCH", ServiceModel::path(QStringLiteral("/push-installations/i-2")),
        ServiceModel::data(200, installationJson(QStringLiteral("i-2"), QStringLiteral("Desk"), true)));
    // One device on and one off, so that rows which all took the same state would be noticed.
    open({installationJson(QStringLiteral("i-1"), QStringLiteral("Laptop"), true),
          installationJson(QStringLiteral("i-2"), QStringLiteral("Desk"), false)});
    EXPECT_TRUE(box(QStringLiteral("topicSecurity"))->isChecked());
    EXPECT_FALSE(box(QStringLiteral("topicAccount"))->isChecked());
    ASSERT_NE(box(QStringLiteral("device-i-1")), nullptr);
    EXPECT_TRUE(box(QStringLiteral("device-i-1"))->isChecked());
    EXPECT_FALSE(box(QStringLiteral("device-i-2"))->isChecked());

    box(QStringLiteral("device-i-2"))->click();
    // The request leaves some time after the click, so its body can be read only once the server
    // has seen it.
    ASSERT_TRUE(served.awaitRequest("PATCH", QStringLiteral("/push-installations/i-2")));
    EXPECT_EQ(served.lastBody("PATCH", QStringLiteral("/push-installations/i-2")).value("enabled").toBool(),
              true);
    EXPECT_TRUE(box(QStringLiteral("device-i-2"))->isChecked());
}

// A switch the service refuses goes back, and the tab says why in the model's sentence.
TEST_F(NotificationsTab, ARefusedSwitchGoesBackWithItsSentence) {
    // Topics are changed through /me and devices through their own path, so this refusal touches
    // the topic switches alone.
    served.server.on("PATCH", ServiceModel::path(QStringLiteral("/me")),
                     ScriptedResponse::problem(500, "teapot"));
    open({});
    box(QStringLiteral("topicAccount"))->click();
    ASSERT_TRUE(served.awaitRequest("PATCH", QStringLiteral("/me")));
    // The request reaching the server doesn't mean that its answer is back, so the error line is
    // waited for before the switch is read.
    ASSERT_TRUE(ServiceModel::eventually([this] { return page->errorLine()->isVisibleTo(page.get()); }));
    EXPECT_FALSE(page->errorLine()->fullText().isEmpty());
    // The topic began off and the click turned it on, so off again means that the change was taken
    // back.
    EXPECT_FALSE(box(QStringLiteral("topicAccount"))->isChecked());
}

// The tab is made once: switching a device, a minute of status polls, a switch of place and a
// sign-out and in make no widget; a device that arrives makes its own row only.
TEST_F(NotificationsTab, MakesNoWidgetAfterItsFirstBuildButARowForADeviceThatArrives) {
    served.server.on(
        "PATCH", ServiceModel::path(QStringLiteral("/push-installations/i-1")),
        ServiceModel::data(200, installationJson(QStringLiteral("i-1"), QStringLiteral("Laptop"), false)));
    open({installationJson(QStringLiteral("i-1"), QStringLiteral("Laptop"), true),
          installationJson(QStringLiteral("i-2"), QStringLiteral("Desk"), false)});
    // Made after open() has settled, so the first build isn't counted.
    WidgetCensus census;
    box(QStringLiteral("device-i-1"))->click();
    ASSERT_TRUE(served.awaitRequest("PATCH", QStringLiteral("/push-installations/i-1")));
    // Lets the answer to the change arrive and be shown, so that widgets made by it would fall
    // within the count.
    test::settle();
    test::liveThroughAMinute(*served.model, {.elsewhere = QStringLiteral("de-fsn")});
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();

    // A reload that brings a third device.
    answerInstallations({installationJson(QStringLiteral("i-1"), QStringLiteral("Laptop"), false),
                         installationJson(QStringLiteral("i-2"), QStringLiteral("Desk"), false),
                         installationJson(QStringLiteral("i-3"), QStringLiteral("Phone"), true)});
    // Hiding and showing the page makes it load again. The new list has to be in place before
    // that, and it keeps i-1 off, as the click left it.
    page->hide();
    page->show();
    ASSERT_TRUE(ServiceModel::eventually([this] { return box(QStringLiteral("device-i-3")) != nullptr; }));
    test::settle();
    // From the check box up to the row that holds it.
    QWidget* arrived = box(QStringLiteral("device-i-3"))->parentWidget();
    // The census was never reset and stood at 0 before the reload, so its count belongs to the new
    // device: the row itself plus the widgets inside it. A row with two widgets in it would give
    // 3, and rebuilding i-1 or i-2 would push the count above that.
    EXPECT_EQ(census.made(), 1 + arrived->findChildren<QWidget*>().size()) << census.list().toStdString();
}

} // namespace
} // namespace corvane
