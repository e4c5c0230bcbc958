/*
 * Follows a published status through the widget's provider into the views, and a click on those
 * views back into a request in the app group's inbox. Tests write a status to the shared store,
 * read it through the provider or build a view from it, then click a button by its object name and
 * take the request that results. The click helper waits for the announcement, so taken() must come
 * after it. The last test needs no app group and checks the names and the list of widgets on
 * offer.
 */
#include "../../Shared/AppGroupFixture.h"
#include "../WidgetStatuses.h"
#include "ViewTestSupport.h"

#include "StatusWidget.h"
#include "VPNControl.h"
#include "WidgetBundle.h"

#include "AwaitTask.h"
#include "OwnNotifications.h"
#include "SharedStatusStore.h"
#include "WidgetRequestInbox.h"
#include "WidgetViews/LargeStatusWidgetView.h"
#include "WidgetViews/MediumStatusWidgetView.h"
#include "WidgetViews/PlaceRowButton.h"
#include "WidgetViews/SmallStatusWidgetView.h"

#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

class StatusWidgetTest : public AppGroupTest {
protected:
    void SetUp() override {
        AppGroupTest::SetUp();
        // Set after the base fixture is ready, so the views are drawn in the same scheme whatever
        // the machine uses.
        ViewTest::useScheme(ColorScheme::light);
    }
    std::optional<WidgetRequest> taken() {
        return corvane::test::await(WidgetRequestInbox::take(suite, QDateTime::currentDateTimeUtc()));
    }

    // Renders the view at the given size first, so that the button has its real geometry when its
    // centre is clicked. A failed assertion here leaves only this helper; the calling test goes on
    // to its next line.
    void click(QWidget* view, const QString& name, QSize size) {
        render(view, size);
        // findChild looks only at descendants, so a view that is itself the named button has to be
        // tested for separately.
        auto* target = view->objectName() == name ? qobject_cast<QAbstractButton*>(view)
                                                  : view->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(target) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        // The request is announced once it is on disk; nothing is left in flight for the next step.
        ASSERT_TRUE(own.waitFor(WidgetRequestInbox::notification));
    }

    OwnNotifications own;
};

} // namespace

TEST_F(StatusWidgetTest, ProviderReadsTheGroupExceptForPlaceholdersAndPreviews) {
    const SharedStatus published = statusOf(Kind::connecting);
    SharedStatusStore::write(published);
    // Taken before the timeline is built, so its entry's date can be held between this moment and
    // the one after.
    const QDateTime before = QDateTime::currentDateTimeUtc();

    EXPECT_EQ(StatusProvider::placeholder().status, SharedStatus::sample());
    // The argument marks a preview: true gives the sample even though a status is published, false
    // gives the published one.
    EXPECT_EQ(StatusProvider::snapshot(true).status, SharedStatus::sample());
    EXPECT_EQ(StatusProvider::snapshot(false).status, published);
    const StatusTimeline timeline = StatusProvider::timeline();
    ASSERT_EQ(timeline.entries.size(), 1);
    EXPECT_EQ(timeline.entries[0].status, published);
    EXPECT_GE(timeline.entries[0].date, before);
    EXPECT_LE(timeline.entries[0].date, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(timeline.policy, ReloadPolicy::never);

    // Without an app group there is nothing to read, and the provider answers with the signed-out
    // status, for which the control is off.
    useAppGroup(QJsonValue::Undefined);
    EXPECT_EQ(StatusProvider::timeline().entries[0].status, SharedStatus::signedOut());
    EXPECT_EQ(StatusProvider::snapshot(false).status, SharedStatus::signedOut());
    EXPECT_FALSE(VPNControl::Provider::currentValue());
}

TEST_F(StatusWidgetTest, ControlValueFollowsThePublishedKind) {
    EXPECT_TRUE(VPNControl::Provider::previewValue);
    // The control is on while connecting and reconnecting as well as when protected, so a click in
    // those states asks to disconnect. Off and action needed both ask to connect.
    for (const auto& [kind, on] :
         {std::pair{Kind::off, false}, std::pair{Kind::connecting, true}, std::pair{Kind::protected_, true},
          std::pair{Kind::reconnecting, true}, std::pair{Kind::actionNeeded, false}}) {
        SharedStatusStore::write(statusOf(kind));
        EXPECT_EQ(VPNControl::Provider::currentValue(), on) << int(kind);
        std::unique_ptr<QWidget> control(CorvaneVPNWidgets::makeContent(HostedWidget::control));
        click(control.get(), QStringLiteral("vpnControl"), VPNControl::size());
        EXPECT_EQ(taken(), on ? WidgetRequest::disconnect() : WidgetRequest::connect()) << int(kind);
    }
}

TEST_F(StatusWidgetTest, EachFamilyGetsItsViewAndIntents) {
    SharedStatus status = statusOf(Kind::off);
    // Makes three dedicated places, d0, d1 and d2, with d0 first. The medium view must show
    // exactly mediumLimit rows, and d1, now second, must still be among them to be clicked.
    status.places.prepend(dedicated(QStringLiteral("d0"), QStringLiteral("Paris, FR")));

    std::unique_ptr<QWidget> small(StatusWidget::makeView(WidgetFamily::systemSmall, status));
    EXPECT_TRUE(qobject_cast<SmallStatusWidgetView*>(small.get()));
    click(small.get(), QStringLiteral("connect"), {142, 142});
    EXPECT_EQ(taken(), WidgetRequest::connect());

    std::unique_ptr<QWidget> medium(StatusWidget::makeView(WidgetFamily::systemMedium, status));
    EXPECT_TRUE(qobject_cast<MediumStatusWidgetView*>(medium.get()));
    render(medium.get(), {336, 142});
    EXPECT_EQ(medium->findChildren<PlaceRowButton*>().size(), StatusWidget::mediumLimit);
    click(medium.get(), QStringLiteral("place:dedicated:d1"), {336, 142});
    EXPECT_EQ(taken(), WidgetRequest::connect(QStringLiteral("dedicated:d1")));

    std::unique_ptr<QWidget> large(StatusWidget::makeView(WidgetFamily::systemLarge, status));
    EXPECT_TRUE(qobject_cast<LargeStatusWidgetView*>(large.get()));
    click(large.get(), QStringLiteral("connect"), {336, 354});
    EXPECT_EQ(taken(), WidgetRequest::connect());
    // The same view is clicked a second time; this only works because the first request was
    // already taken, leaving the inbox empty.
    click(large.get(), QStringLiteral("place:location:nl-ams"), {336, 354});
    EXPECT_EQ(taken(), WidgetRequest::connect(QStringLiteral("location:nl-ams")));
}

TEST(StatusWidgetBundleTest, OffersThreeSizesAndTheControl) {
    EXPECT_EQ(StatusWidget::kind, "status");
    EXPECT_EQ(VPNControl::kind, "com.hollin.corvanevpn.mac.control");
    EXPECT_EQ(CorvaneVPNWidgets::body(), (QList<HostedWidget>{HostedWidget::small, HostedWidget::medium,
                                                              HostedWidget::large, HostedWidget::control}));
    // Each name has to lead back to its own widget, so two widgets sharing a name would fail here.
    for (const HostedWidget widget : CorvaneVPNWidgets::body())
        EXPECT_EQ(CorvaneVPNWidgets::fromName(CorvaneVPNWidgets::name(widget)), widget);
    EXPECT_EQ(CorvaneVPNWidgets::fromName(QStringLiteral("huge")), std::nullopt);
    const Place place = dedicated(QStringLiteral("d1"), QStringLiteral("Frankfurt"));
    Place bare = place;
    // The address plays no part in the intent: a place with and without one must give an equal
    // entity.
    bare.address.reset();
    EXPECT_EQ(StatusWidget::connectTo(place).place, StatusWidget::connectTo(bare).place);
}
