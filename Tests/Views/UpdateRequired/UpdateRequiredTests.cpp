// The update-required screen: which update it offers, its picture, and "Check Again" against a
// local service that accepts the build again or fails.

#include "Screens/UpdateRequired/UpdateRequiredDecisions.h"
#include "Views/Common/OpenURL.h"
#include "Views/Shell/SettingsWindow.h"
#include "Views/UpdateRequired/UpdateRequiredView.h"
#include "Views/WidgetCensus.h"

#include "../Support/CensusMoments.h"
#include "Screens/UpdateRequired/UpdateRequiredScreen.h"

#include "Model/AppModel.h"
#include "Shell/AppUpdateCheck.h"
#include "Shell/AppUpdating.h"

#include "AwaitTask.h"
#include "Bundle/Bundle.h"
#include "Gallery.h"
#include "Kit/Controls/Button.h"
#include "Kit/Text/Text.h"
#include "LocalHTTPServer.h"
#include "ViewTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace corvane {
namespace {

namespace D = UpdateRequiredDecisions;
using platform::Bundle;
using test::LocalHTTPServer;
using test::ScriptedResponse;

// An updater whose answer a test sets through `can` and whose update requests it counts in
// `checks`. It never has a version ready, so the tests see only the choice between asking it and
// opening the archive.
struct FakeUpdater : AppUpdating {
    bool can = true;
    int checks = 0;
    bool canCheckForUpdates() const override { return can; }
    std::optional<QString> readyVersion() const override { return std::nullopt; }
    void checkForUpdates() override { ++checks; }
};

// An updater counts only when it can check. One that can't is treated like a null one, and both
// fall through to the archive. With no archive either, the action is `none` and `canUpdate` is
// false.
TEST(UpdateRequiredDecisions, TheUpdaterFirstThenTheArchiveThenNothing) {
    FakeUpdater able;
    FakeUpdater unable;
    unable.can = false;
    const std::optional<QUrl> archive = QUrl(QStringLiteral("https://example.org/linux/CorvaneVPN.tar.gz"));
    EXPECT_EQ(D::updateAction(&able, archive), D::UpdateAction::updater);
    EXPECT_EQ(D::updateAction(&unable, archive), D::UpdateAction::download);
    EXPECT_EQ(D::updateAction(nullptr, archive), D::UpdateAction::download);
    EXPECT_EQ(D::updateAction(&unable, std::nullopt), D::UpdateAction::none);
    EXPECT_FALSE(D::canUpdate(nullptr, std::nullopt));
    EXPECT_EQ(D::checkLabel(true), QStringLiteral("Checking…"));
    EXPECT_EQ(D::checkLabel(false), QStringLiteral("Check Again"));
}

// An answer with the same number as minimum and latest build. The fixture's bundles are build 100,
// so `versions(200)` makes an update required and `versions(50)` accepts the build again.
ScriptedResponse versions(qint64 minBuild) {
    return ScriptedResponse::json(
        200, QJsonDocument(QJsonObject{
                 {QStringLiteral("data"), QJsonObject{{QStringLiteral("minBuild"), minBuild},
                                                      {QStringLiteral("latestBuild"), minBuild}}}}));
}

class UpdateRequired : public test::ViewTest {
protected:
    const QString path = QStringLiteral("/v1/apps/linux/versions");
    LocalHTTPServer server;
    // The archive's address comes from this feed's: `/linux/appcast.xml` leads to
    // `/linux/CorvaneVPN.tar.gz` in the same folder, as the archive test expects.
    Bundle bundle{QJsonObject{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.3")},
                              {QStringLiteral("CFBundleVersion"), QStringLiteral("100")},
                              {QStringLiteral("CorvaneVPNUpdateFeedURL"),
                               QStringLiteral("https://updates.corvanevpn.com/linux/appcast.xml")}},
                  {}};
    // The same build without a feed address, so there is no archive to fall back on.
    Bundle noFeed{QJsonObject{{QStringLiteral("CFBundleVersion"), QStringLiteral("100")}}, {}};
    std::unique_ptr<AppModel> model = AppModel::preview();
    QList<QUrl> opened;
    URLOpener previous;

    void SetUp() override {
        test::ViewTest::SetUp();
        // The opener captures the fixture, so `TearDown` has to put the previous one back before
        // the fixture is destroyed. Otherwise a later link would be recorded into a list that no
        // longer exists.
        previous = setURLOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override {
        setURLOpener(previous);
        test::ViewTest::TearDown();
    }

    // Returns a check that has already learned build 100 is too old, so a view built on it starts
    // with the update required. The bundle is passed by address: hand in a fixture member, which
    // outlives the check, not a temporary.
    std::unique_ptr<AppUpdateCheck> requiredCheck(const Bundle& of) {
        auto check = std::make_unique<AppUpdateCheck>(
            QUrl(server.baseUrl().toString() + QStringLiteral("/v1")), nullptr, &of);
        // The answer has to be in place before the check asks for it. `path` includes the `/v1`
        // that ends the check's base address.
        server.on("GET", path, versions(200));
        test::await(check->check(true));
        EXPECT_EQ(check->need(), AppUpdateNeed::required);
        return check;
    }
};

TEST_F(UpdateRequired, Pictures) {
    auto check = requiredCheck(bundle);
    UpdateRequiredView view(*model, *check, nullptr, &bundle);
    test::galleryShot(QStringLiteral("update-required"), &view, QSize(560, 420));
    EXPECT_EQ(view.findChild<Text*>(QStringLiteral("version"))->fullText(),
              QStringLiteral("Version 2.3 (100)"));
}

TEST_F(UpdateRequired, UpdateOpensTheArchiveBesideTheFeedWithoutAnUpdaterThatCanCheck) {
    auto check = requiredCheck(bundle);
    auto updater = std::make_shared<FakeUpdater>();
    updater->can = false;
    // The updater is set before the view is built, so the button starts out with one that can't
    // check and has to take the archive.
    model->setUpdater(updater);
    UpdateRequiredView view(*model, *check, nullptr, &bundle);
    auto* update = view.findChild<CorvaneVPNButton*>(QStringLiteral("update"));
    ASSERT_TRUE(update->isEnabled());
    update->click();
    // This stops the test on an empty list, where `first()` below would be invalid.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().path(), QStringLiteral("/linux/CorvaneVPN.tar.gz"));
    EXPECT_EQ(updater->checks, 0);

    updater->can = true;
    // `can` is a plain field and changing it announces nothing, so the model is given the updater
    // again before the second click.
    model->setUpdater(updater);
    update->click();
    // The second click goes to the updater alone: `checks` rises from 0 to 1 while `opened` stays
    // at the one address from the first click.
    EXPECT_EQ(updater->checks, 1);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(UpdateRequired, WithNeitherTheButtonAndReturnDoNothing) {
    auto check = requiredCheck(noFeed);
    UpdateRequiredView view(*model, *check, nullptr, &noFeed);
    EXPECT_FALSE(view.findChild<CorvaneVPNButton*>(QStringLiteral("update"))->isEnabled());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the view itself, since a disabled button alone wouldn't show that Return is
    // ignored too. `sendEvent` delivers it before returning, so the list can be read at once.
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UpdateRequired, CheckAgainShowsCheckingUntilTheAnswerAndAFailureChangesNothing) {
    auto check = requiredCheck(bundle);
    UpdateRequiredView view(*model, *check, nullptr, &bundle);
    auto* again = view.findChild<CorvaneVPNButton*>(QStringLiteral("checkAgain"));

    // This replaces the answer `requiredCheck` set up, so the next request fails while the need is
    // still `required`.
    server.on("GET", path, ScriptedResponse{500, {}, {}, {}});
    again->click();
    // The label and the disabled state are read straight after the click, before the test waits
    // for the answer.
    EXPECT_EQ(again->text(), QStringLiteral("Checking…"));
    EXPECT_FALSE(again->isEnabled());
    // The wait runs the event loop, which lets the answer arrive, and gives up after ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.screen().checking(); }, 10000));
    EXPECT_EQ(again->text(), QStringLiteral("Check Again"));
    EXPECT_EQ(check->need(), AppUpdateNeed::required);

    server.on("GET", path, versions(50));
    // The spy is made before the click so that it is connected when the answer comes. `wait`
    // succeeds only on a signal that arrives while it waits.
    QSignalSpy need(check.get(), &AppUpdateCheck::needChanged);
    again->click();
    ASSERT_TRUE(need.wait(10000));
    EXPECT_EQ(check->need(), AppUpdateNeed::none);
}

// Built once, the screen only updates: a minute of status ticks, a switch of place, a sign-out
// and in, a new updater and a check make no widget.
TEST_F(UpdateRequired, TheScreenMakesNoWidgetAfterItsFirstBuild) {
    auto check = requiredCheck(bundle);
    UpdateRequiredView view(*model, *check, nullptr, &bundle);
    // The first render comes before the census starts, so widgets made while building and laying
    // out the view aren't counted.
    test::render(&view, QSize(560, 420));
    ::WidgetCensus census;
    test::liveThroughAMinute(*model, {.ticks = test::StatusTicks::counters});
    model->setUpdater(std::make_shared<FakeUpdater>());
    // A failed check leaves the update required, so the click exercises the checking state and the
    // return from it without ending the need for the screen.
    server.on("GET", path, ScriptedResponse{500, {}, {}, {}});
    view.findChild<CorvaneVPNButton*>(QStringLiteral("checkAgain"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.screen().checking(); }, 10000));
    // Rendering again before the count is read includes widgets that would be made only when the
    // changed screen is laid out.
    test::render(&view, QSize(560, 420));
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}

TEST_F(UpdateRequired, TheSettingsWindowShowsTheScreenWhileAnUpdateIsRequired) {
    // `requiredCheck` isn't used here because the window has to exist before the first answer, to
    // be seen switching to the screen and back.
    AppUpdateCheck check(QUrl(server.baseUrl().toString() + QStringLiteral("/v1")), nullptr, &bundle);
    SettingsWindow window(*model, check,
                          [](QWidget* parent) { return new QLabel(QStringLiteral("settings"), parent); });
    EXPECT_FALSE(window.showsUpdateRequired());
    server.on("GET", path, versions(200));
    test::await(check.check(true));
    EXPECT_TRUE(window.showsUpdateRequired());
    EXPECT_EQ(window.size(), QSize(560, 420));
    // Build 100 meets a minimum of 50, so the same window has to leave the screen again.
    server.on("GET", path, versions(50));
    test::await(check.check(true));
    EXPECT_FALSE(window.showsUpdateRequired());
}

} // namespace
} // namespace corvane
