// The invite page: pictures of its states, and copying and claiming clicked through against the
// preview model.

#include "Views/Referral/ClaimInviteCodeCard.h"
#include "Views/Referral/InviteView.h"

#include "Model/AppModel.h"
#include "Model/PreviewData.h"

#include "Gallery.h"
#include "Kit/Controls/Button.h"
#include "Kit/Look/Environment.h"
#include "Kit/Text/Text.h"
#include "Preferences/ConnectTarget.h"
#include "Screens/Referral/ReferralDecisions.h"
#include "Support/ManualClock.h"
#include "Tasks/Launch.h"
#include "ViewTestSupport.h"
#include "Views/WidgetCensus.h"

#include "../Support/CensusMoments.h"
#include "../Support/Settle.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

namespace corvane {
namespace {

namespace D = ReferralDecisions;
using Status = ReferralInvite::Status;

// 2 to the power of 30 bytes, the traffic that each made-up invitation has earned and the step by
// which a later test raises the total.
constexpr qint64 GiB = 1'073'741'824;

// Ids and names count from 0, so invites(7) runs from "0" to "6" and its last row is looked up as
// invite-6. The invitations start out granted and share one moment; a test that wants another
// state overwrites it in the returned list.
QList<ReferralInvite> invites(int count) {
    QList<ReferralInvite> made;
    for (int i = 0; i < count; ++i)
        made.append({QString::number(i), QStringLiteral("Friend %1").arg(i), Status::granted, GiB,
                     QDateTime(QDate(2027, 3, 5), QTime(12, 0), Qt::UTC)});
    return made;
}

// The pages are locals of the test bodies, so they are destroyed before the model and the clock
// they were built on. Each test gets its own fixture, so a referral set in one never reaches the
// next.
class InvitePage : public test::ViewTest {
protected:
    std::unique_ptr<AppModel> model = AppModel::preview();
    // Time moves only by advance(), so a test can stand exactly on the edge of a timeout without
    // waiting for it.
    ManualClock clock{QDateTime(QDate(2027, 5, 2), QTime(12, 0), Qt::UTC)};

    std::unique_ptr<InviteView> page() { return std::make_unique<InviteView>(*model, clock); }
    // A new page for each picture: it shows what the model holds at the moment of the call, with
    // nothing left over from the state pictured before.
    void shot(const char* name, int height = 900) {
        auto view = page();
        test::galleryShot(QString::fromLatin1(name), view.get(), QSize(760, height));
    }
    template <typename T> static T* find(QWidget* view, const char* name) {
        return view->findChild<T*>(QString::fromLatin1(name));
    }
};

TEST_F(InvitePage, Pictures) {
    shot("invite");
    Referral r = PreviewData::referral();
    r.invites = invites(7);
    // Rows 1 to 3 become pending, capped and nameless while the others stay granted, so one
    // picture holds each kind of row.
    r.invites[1].status = Status::pending;
    r.invites[2].status = Status::capped;
    r.invites[3].firstName.reset();
    r.capped = true;
    r.canClaim = true;
    model->setReferral(r);
    shot("invite-capped-many", 1200);
    // Starting again from the sample drops the capped flag and the seven invitations set for the
    // picture before.
    r = PreviewData::referral();
    r.invites.clear();
    r.earnedBytes = r.balanceBytes = r.pending = 0;
    r.canClaim = true;
    model->setReferral(r);
    shot("invite-new");
    r.enabled = false;
    model->setReferral(r);
    shot("invite-disabled", 700);
    // With no referral held the page has nothing to list. The failing load below builds on this
    // too, so it has to come after this line.
    model->setReferral(std::nullopt);
    shot("invite-loading", 300);

    // The preview model reaches no service: the first load fails and nothing is held.
    auto failed = page();
    // The page is never shown as a window here, so its appearing is called by hand.
    failed->appear();
    // Stops the test if loading never ends, as the picture below would otherwise catch the loading
    // state under the error's name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed->loading(); }, 10000));
    EXPECT_TRUE(model->referralFailed());
    ASSERT_NE(find<QWidget>(failed.get(), "loadError"), nullptr);
    test::galleryShot(QStringLiteral("invite-load-error"), failed.get(), QSize(760, 300));
}

// With the code copied at 0 ms and the link at 1000 ms, the link's confirmation must hold at 2000
// ms and be gone at 3000 ms.
TEST_F(InvitePage, ANewerCopyTakesTheConfirmationAndEachClearsTwoSecondsAfterItsOwnPress) {
    auto view = page();
    find<CorvaneVPNButton>(view.get(), "copyCode")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("MIRA42"));
    EXPECT_EQ(view->copied(), D::Copied::code);
    // Lets anything the press has queued run before the clock moves on.
    QCoreApplication::processEvents();
    clock.advance(std::chrono::milliseconds(1000));
    find<CorvaneVPNButton>(view.get(), "copyLink")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://corvanevpn.com/r/MIRA42"));
    EXPECT_EQ(view->copied(), D::Copied::link);
    // 2000 ms after the first press but only 1000 ms after the second: the end of the code's
    // confirmation must not take the link's with it.
    clock.advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(view->copied(), D::Copied::link);
    clock.advance(std::chrono::milliseconds(1000));
    EXPECT_FALSE(view->copied().has_value());
}

TEST_F(InvitePage, AClaimThatCannotReachTheServiceKeepsTheCodeAndSaysSo) {
    Referral r = PreviewData::referral();
    r.canClaim = true;
    model->setReferral(r);
    auto view = page();
    auto* card = find<ClaimInviteCodeCard>(view.get(), "claimCard");
    ASSERT_NE(card, nullptr);
    auto* add = find<CorvaneVPNButton>(card, "addCode");
    EXPECT_FALSE(add->isEnabled());
    // Spaces and small letters on purpose: the last check expects this exact text back, so tidying
    // the code for sending must not rewrite the field.
    card->field()->setText(QStringLiteral("  k7q2mx "));
    EXPECT_TRUE(add->isEnabled());
    add->click();
    // The failure may come during the click or later, so either a running claim or a finished one
    // is right at this point.
    EXPECT_TRUE(card->busy() || card->result().has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card->busy(); }, 10000));
    ASSERT_TRUE(card->result().has_value());
    EXPECT_TRUE(card->result()->failed);
    EXPECT_EQ(card->result()->text,
              QStringLiteral("That didn't go through. Check your connection and try again."));
    EXPECT_EQ(card->field()->text(), QStringLiteral("  k7q2mx "));
}

// Built once, the page only updates: a minute of status ticks, a switch to another place, a
// changed figure and a sign-out and in make no widget; the invitations keep their rows.
TEST_F(InvitePage, ThePageMakesNoWidgetAfterItsFirstBuild) {
    Referral r = PreviewData::referral();
    r.canClaim = true;
    model->setReferral(r);
    auto view = page();
    view->resize(760, 900);
    view->show();
    // The census below counts from where it is made, so the first load must be over by then, or
    // its widgets would count as made by an update.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->loading(); }, 10000));
    test::settle();
    ::WidgetCensus census;

    // The page's clock moves one second with each tick, so what depends on the time is updated
    // during the minute too.
    test::aMinuteOfStatus(*model, {.ticks = test::StatusTicks::counters,
                                   .eachSecond = [this] { clock.advance(std::chrono::seconds(1)); }});
    model->setTarget(ConnectTarget::location(model->fetchedLocations().last().code));
    test::settle();
    r.earnedBytes += GiB;
    model->setReferral(r);
    test::settle();
    model->setReferral(std::nullopt);
    test::settle();
    model->setReferral(r);
    test::settle();
    // Paints at once, so a widget made only while painting would still fall within the count.
    view->repaint();
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();

    // More invitations than show: the rows listed before keep theirs, and asking for every one
    // makes only the rows of those that came.
    r.invites = invites(7);
    model->setReferral(r);
    test::settle();
    // Bringing in seven invitations may make rows; only what the press on showAll makes is to be
    // counted from here.
    census.reset();
    // Kept as a pointer: finding the same address after the press proves that the row was kept,
    // not replaced by one of the same name.
    QWidget* first = find<QWidget>(view.get(), "invite-0");
    ASSERT_NE(first, nullptr);
    find<QAbstractButton>(view.get(), "showAll")->click();
    test::settle();
    EXPECT_EQ(find<QWidget>(view.get(), "invite-0"), first);
    EXPECT_EQ(view->findChildren<QWidget*>(QStringLiteral("invite-6")).size(), 1);
    EXPECT_EQ(census.list().count(QStringLiteral("InviteRow")), 2) << census.list().toStdString();
}

} // namespace
} // namespace corvane
