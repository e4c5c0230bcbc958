// The invite page: its texts and choices as tables, pictures of its states, and copying and
// claiming clicked through against the preview model.

#include "Views/Referral/ClaimInviteCodeCard.h"
#include "Views/Referral/InviteView.h"
#include "Views/Referral/ReferralDecisions.h"

#include "Model/AppModel.h"
#include "Model/PreviewData.h"

#include "Gallery.h"
#include "Kit/Controls/Button.h"
#include "Kit/Look/Environment.h"
#include "Kit/Text/Text.h"
#include "Problems/APIProblem.h"
#include "Tasks/Launch.h"
#include "ViewTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

namespace corvane {
namespace {

namespace D = ReferralDecisions;
using Status = ReferralInvite::Status;

constexpr qint64 GiB = 1'073'741'824;

QList<ReferralInvite> invites(int count) {
    QList<ReferralInvite> made;
    for (int i = 0; i < count; ++i)
        made.append({QString::number(i), QStringLiteral("Friend %1").arg(i), Status::granted, GiB,
                     QDateTime(QDate(2027, 3, 5), QTime(12, 0), Qt::UTC)});
    return made;
}

TEST(ReferralDecisions, FiveInvitesShowUntilTheToggleOpensTheRest) {
    EXPECT_EQ(D::visibleInvites(invites(5), false).size(), 5);
    EXPECT_FALSE(D::hasToggle(invites(5)));
    EXPECT_EQ(D::visibleInvites(invites(6), false).size(), 5);
    EXPECT_EQ(D::visibleInvites(invites(6), true).size(), 6);
    EXPECT_TRUE(D::hasToggle(invites(6)));
    EXPECT_EQ(D::toggleLabel(6, false), QStringLiteral("Show 1 More"));
    EXPECT_EQ(D::toggleLabel(6, true), QStringLiteral("Show Fewer"));
}

TEST(ReferralDecisions, LinkCodeAndNames) {
    EXPECT_EQ(D::displayLink(QUrl(QStringLiteral("https://www.corvanevpn.com/r/MIRA42"))),
              QStringLiteral("corvanevpn.com/r/MIRA42"));
    EXPECT_EQ(D::codeAccessibleName(QStringLiteral("MIRA42")), QStringLiteral("M I R A 4 2"));
    const ReferralInvite unnamed{QStringLiteral("x"), std::nullopt, Status::pending, 0, {}};
    EXPECT_EQ(D::inviteName(unnamed), QStringLiteral("A friend"));
    EXPECT_EQ(D::inviteInitial(unnamed), QStringLiteral("A"));
    EXPECT_EQ(D::inviteDetail(unnamed), QStringLiteral("Waiting for them to connect"));
    EXPECT_TRUE(D::inviteDetail(invites(1).first()).startsWith(QStringLiteral("Joined ")));
    Referral none;
    EXPECT_FALSE(D::showsFigures(none));
    none.pending = 2;
    EXPECT_TRUE(D::showsFigures(none));
}

TEST(ReferralDecisions, TheClaimCodeIsTrimmedOfSpacesAndTabsOnlyAndUpperCased) {
    EXPECT_EQ(D::normalizedClaimCode(QStringLiteral("  ab12cd\t")), QStringLiteral("AB12CD"));
    EXPECT_EQ(D::normalizedClaimCode(QStringLiteral("\nab ")), QStringLiteral("\nAB"));
    EXPECT_FALSE(D::claimEnabled(false, QStringLiteral("   ")));
    EXPECT_FALSE(D::claimEnabled(true, QStringLiteral("AB")));
    EXPECT_TRUE(D::claimEnabled(false, QStringLiteral("ab")));
    EXPECT_EQ(D::claimButtonLabel(true), QStringLiteral("Adding…"));
    EXPECT_EQ(D::claimSuccessText(2 * GiB), QStringLiteral("2GB added to your data."));
}

TEST(ReferralDecisions, AFailedClaimSpeaksTheServicesWordsOrTheFixedSentence) {
    const QString fixed = QStringLiteral("That didn't go through. Check your connection and try again.");
    const auto text = [](auto error) { return D::claimFailureText(std::make_exception_ptr(error)); };
    EXPECT_EQ(
        text(APIProblem(
            QStringLiteral("conflict"), QStringLiteral("Code already used"), 409, std::nullopt, std::nullopt,
            QHash<QString, QString>{{QStringLiteral("code"), QStringLiteral("That code is yours")}})),
        QStringLiteral("That code is yours"));
    EXPECT_EQ(text(APIProblem(QStringLiteral("conflict"), QStringLiteral("Code already used"), 409)),
              QStringLiteral("Code already used"));
    EXPECT_EQ(text(APIProblem(QStringLiteral("internal"), QStringLiteral("Oops"), 500)), fixed);
    EXPECT_EQ(text(std::runtime_error("connection refused")), fixed);
    EXPECT_EQ(text(ContextDestroyed()), std::nullopt);
}

class InvitePage : public test::ViewTest {
protected:
    std::unique_ptr<AppModel> model = AppModel::preview();
    test::ManualTimerSource timers;

    std::unique_ptr<InviteView> page() { return std::make_unique<InviteView>(*model, timers); }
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
    r.invites[1].status = Status::pending;
    r.invites[2].status = Status::capped;
    r.invites[3].firstName.reset();
    r.capped = true;
    r.canClaim = true;
    model->setReferral(r);
    shot("invite-capped-many", 1200);
    r = PreviewData::referral();
    r.invites.clear();
    r.earnedBytes = r.balanceBytes = r.pending = 0;
    r.canClaim = true;
    model->setReferral(r);
    shot("invite-new");
    r.enabled = false;
    model->setReferral(r);
    shot("invite-disabled", 700);
    model->setReferral(std::nullopt);
    shot("invite-loading", 300);

    // The preview model reaches no service: the first load fails and nothing is held.
    auto failed = page();
    failed->appear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed->loading(); }, 10000));
    EXPECT_TRUE(model->referralFailed());
    ASSERT_NE(find<QWidget>(failed.get(), "loadError"), nullptr);
    test::galleryShot(QStringLiteral("invite-load-error"), failed.get(), QSize(760, 300));
}

TEST_F(InvitePage, ANewerCopyTakesTheConfirmationAndEachClearsTwoSecondsAfterItsOwnPress) {
    auto view = page();
    find<CorvaneVPNButton>(view.get(), "copyCode")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("MIRA42"));
    EXPECT_EQ(view->copied(), D::Copied::code);
    QCoreApplication::processEvents();
    timers.advance(std::chrono::milliseconds(1000));
    find<CorvaneVPNButton>(view.get(), "copyLink")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://corvanevpn.com/r/MIRA42"));
    EXPECT_EQ(view->copied(), D::Copied::link);
    timers.advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(view->copied(), D::Copied::link);
    timers.advance(std::chrono::milliseconds(1000));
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
    card->field()->setText(QStringLiteral("  k7q2mx "));
    EXPECT_TRUE(add->isEnabled());
    add->click();
    EXPECT_TRUE(card->busy() || card->result().has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card->busy(); }, 10000));
    ASSERT_TRUE(card->result().has_value());
    EXPECT_TRUE(card->result()->failed);
    EXPECT_EQ(card->result()->text,
              QStringLiteral("That didn't go through. Check your connection and try again."));
    EXPECT_EQ(card->field()->text(), QStringLiteral("  k7q2mx "));
}

} // namespace
} // namespace corvane
