/*
 * Drives the account page as a person would, by clicking named widgets, and checks what the page,
 * its sheets and the model show afterwards. Most tests build a UserView on the fixture's model and
 * billing, change the model directly and let the page settle before they look. One test runs
 * against a scripted local server instead, to count the requests for a team's members. The gallery
 * test takes pictures of the page in a series of account states, each page living in its own block
 * so that it is gone before the next state is set up.
 */
#include "../Main/MainWindowFixture.h"
#include "../Support/SampleFreeTier.h"
#include "../Support/ServiceModelFixture.h"
#include "AgedSessions.h"
#include "Views/Sheets/WindowSheets.h"

#include "Kit/Sheet/Confirm.h"
#include "Kit/Sheet/Sheet.h"
#include "Views/Account/AccountOverview.h"
#include "Views/Account/AccountPage.h"
#include "Views/Account/AccountPageTab.h"
#include "Views/Account/PrivacyPage.h"
#include "Views/Account/SecurityPage.h"
#include "Views/Common/ContentSlot.h"
#include "Views/TwoFactor/TwoFactorSetupView.h"

#include "Gallery.h"
#include "WaitUntil.h"

#include "Kit/Controls/Button.h"
#include "Kit/Disclosure/DisclosureCard.h"
#include "Kit/Page/StagedPageHost.h"
#include "Kit/Primitives/FilterChip.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Text/Text.h"
#include "Model/PreviewData.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// An upper bound for a wait, not a delay: the waits end as soon as their signal or condition
// comes.
constexpr int kTimeoutMs = 10000;

class AccountPageTest : public MainWindowTest {
protected:
    // Clicking the header toggles the card, so a second call would close it again. If there is no
    // such card nothing is clicked, and the test fails at its next check of the card's content.
    static void openTeam(QWidget* root, const QString& id) {
        auto* card = find<DisclosureCard>(root, QStringLiteral("team.") + id);
        if (card)
            card->header()->click();
        settle();
    }
    // A missing text gives an empty string, so a comparison with the expected words fails instead
    // of crashing.
    static QString text(QWidget* root, const QString& name) {
        auto* found = find<Text>(root, name);
        return found ? found->fullText() : QString();
    }
};

// One page and one model go through all the steps, so each step starts from what the earlier ones
// left: two-factor is cleared before the plan is taken away, and signing out comes last because it
// ends the session.
TEST_F(AccountPageTest, TabsPlanActionsTwoFactorTeamsAndSignOut) {
    UserView page(*model, *billing);
    page.resize(800, 1200);
    EXPECT_EQ(text(&page, QStringLiteral("account.name")), PreviewData::user().name);
    // Stops the test here if a chip is missing, since the lines below index the list up to 3.
    ASSERT_EQ(page.chips().size(), 4);
    EXPECT_TRUE(page.chips()[0]->isSelected());

    // The chips and "Manage" write the tab; the page follows it.
    click(&page, QStringLiteral("account.tab.privacy"));
    EXPECT_EQ(page.tab().value(), AccountTab::privacy);
    EXPECT_TRUE(page.chips()[3]->isSelected());
    EXPECT_NE(qobject_cast<PrivacyPage*>(page.tabContent()), nullptr);
    // Back to the overview, where the two-factor button of the next step lives.
    page.tab().set(AccountTab::overview);
    settle();
    click(&page, QStringLiteral("account.manageTwoFactor"));
    EXPECT_EQ(page.tab().value(), AccountTab::security);
    page.tab().set(AccountTab::overview);
    settle();

    // A team card shows its members once opened; its button opens the team sheet.
    openTeam(&page, PreviewData::team().id);
    click(&page, QStringLiteral("team.details"));
    EXPECT_EQ(windowSheets(&page).current(), MacSheet::team(PreviewData::team()));

    // Without two-factor sign-in "Set Up" opens the setup sheet on its first step.
    model->clearMfa();
    settle();
    click(&page, QStringLiteral("account.setUpTwoFactor"));
    auto* setup = qobject_cast<TwoFactorSetupView*>(page.sheet()->content());
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->step().kind, TwoFactorSetupStep::Kind::choose);
    page.sheet()->close();

    // Without a plan: "Choose a Plan" opens the plans sheet.
    model->simulateNoPlan(std::nullopt);
    // Without an ended subscription to name, the title is "No plan yet"; the gallery passes an
    // expired one to get the other card.
    settle();
    EXPECT_EQ(text(&page, QStringLiteral("account.planTitle")), QStringLiteral("No plan yet"));
    click(&page, QStringLiteral("account.planAction"));
    EXPECT_EQ(windowSheets(&page).current(), MacSheet::plans());

    // "Sign Out" asks first, then signs out through the model.
    click(&page, QStringLiteral("account.signOut"));
    auto* confirmation = find<ConfirmSheet>(&page, QStringLiteral("confirmation"));
    ASSERT_NE(confirmation, nullptr);
    // Watches from before the first click, so a phase change that comes during a click is still
    // counted.
    QSignalSpy phase(model.get(), &AppModel::phaseChanged);
    // Return answers no: signing out is never the default.
    QSignalSpy gone(confirmation, &QObject::destroyed);
    QTest::keyClick(confirmation, Qt::Key_Return);
    // The first confirmation must be gone before the next lookup by the same name, or that lookup
    // could return the old sheet. The wait sees just signals that come after it starts, so the
    // sheet has to be deleted in a later event loop turn and not inside the key press.
    ASSERT_TRUE(gone.wait(kTimeoutMs));
    EXPECT_NE(model->phase(), AppModel::Phase::signedOut);
    click(&page, QStringLiteral("account.signOut"));
    confirmation = find<ConfirmSheet>(&page, QStringLiteral("confirmation"));
    ASSERT_NE(confirmation, nullptr);
    click(confirmation, QStringLiteral("confirmSignOut"));
    // Signing out may finish during the click or later. The count covers the first case, where
    // waiting for another signal would time out.
    ASSERT_TRUE(phase.count() > 0 || phase.wait(kTimeoutMs));
    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
}

// Account data arrives while a team card is open: unrelated news leaves the card as it is, and news
// of the team shows in the same card, still open.
TEST_F(AccountPageTest, AnOpenedTeamCardStaysOpenWhenAccountDataChanges) {
    UserView page(*model, *billing);
    page.resize(800, 1200);
    settle();
    const Team team = PreviewData::team();
    openTeam(&page, team.id);
    // A QPointer turns null when its widget is deleted, which is how the check below notices that
    // the card was rebuilt.
    const QPointer<DisclosureCard> card = find<DisclosureCard>(&page, QStringLiteral("team.") + team.id);
    ASSERT_FALSE(card.isNull());
    ASSERT_TRUE(card->isOpen());

    DeviceList devices = model->devices();
    devices.used += 1;
    model->setDevices(devices);
    model->clearMfa();
    // Adds to a copy of the present lists, so the open team's own members stay as they are and the
    // change concerns another team alone.
    QHash<QString, QList<TeamMember>> members = model->teamMembers();
    members.insert(QStringLiteral("another-team"), {});
    model->setTeamMembers(members);
    settle();
    ASSERT_FALSE(card.isNull()) << "the team cards were made again for news of something else";
    EXPECT_TRUE(card->isOpen());

    Team renamed = team;
    // The id stays the same, and with it the widget name by which the card is found below.
    renamed.name = QStringLiteral("Renamed team");
    model->setTeams({renamed});
    settle();
    auto* again = find<DisclosureCard>(&page, QStringLiteral("team.") + team.id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->header()->title()->fullText(), "Renamed team");
    EXPECT_TRUE(again->isOpen());
    // The other direction: a card that the person closed must stay closed when the team changes
    // again.
    again->header()->click();
    settle();
    model->setTeams({team});
    settle();
    ASSERT_NE(find<DisclosureCard>(&page, QStringLiteral("team.") + team.id), nullptr);
    EXPECT_FALSE(find<DisclosureCard>(&page, QStringLiteral("team.") + team.id)->isOpen());
}

TEST_F(AccountPageTest, OnScreenATabsContentArrivesInALaterTurn) {
    UserView page(*model, *billing);
    page.resize(800, 1200);
    page.show();
    QWidget* overview = page.tabContent();
    ASSERT_NE(qobject_cast<AccountOverview*>(overview), nullptr);

    click(&page, QStringLiteral("account.tab.security"));
    EXPECT_TRUE(page.chips()[2]->isSelected());
    // The chip answers at once, while the old content stays until the new page is ready. Checking
    // this right after the click is what tells a staged switch from an immediate one.
    EXPECT_EQ(page.tabContent(), overview);
    auto* host = qobject_cast<StagedPageHost*>(overview->parentWidget());
    ASSERT_NE(host, nullptr);
    // Waits for the content itself, as the condition is a SecurityPage in place and not merely a
    // signal from the host.
    EXPECT_TRUE(waitUntil(
        host, &StagedPageHost::pageShown,
        [&] { return qobject_cast<SecurityPage*>(page.tabContent()) != nullptr; }, kTimeoutMs));
    EXPECT_TRUE(page.tabContent()->isVisible());
}

TEST_F(AccountPageTest, TheTabBelongsToTheHostAndOutlivesThePage) {
    QWidget host;
    AccountTabBinding binding(AccountTab::security);
    // Attached before the page is made, because the page must start on the host's tab: the
    // security chip is selected without a click.
    AccountTabBinding::attach(&host, &binding);
    {
        UserView page(*model, *billing, &host);
        // Compares addresses: the page has to use this very binding, not a copy with the same
        // value.
        EXPECT_EQ(&page.tab(), &binding);
        EXPECT_TRUE(page.chips()[2]->isSelected());
        click(&page, QStringLiteral("account.tab.profile"));
    }
    // The page is destroyed by now, and the tab chosen in it is still there for the next page.
    EXPECT_EQ(binding.value(), AccountTab::profile);
}

TEST_F(AccountPageTest, Gallery) {
    const QSize size(760, 1300);
    {
        UserView page(*model, *billing);
        galleryShot(QStringLiteral("account-overview"), &page, size);
    }
    {
        billing->setInvitations(
            {TeamInvitation{.id = QStringLiteral("i1"),
                            .teamName = QStringLiteral("Northwind"),
                            .role = Team::Role::admin,
                            .deviceLimit = 3,
                            .visibilityNotice = QStringLiteral("Admins see your devices."),
                            .visibilityNoticeVersion = QStringLiteral("1")}});
        UserView page(*model, *billing);
        galleryShot(QStringLiteral("account-invitation"), &page, size);
        // Takes the invitation back, so the pictures after this one don't show it.
        billing->setInvitations({});
    }
    {
        model->teamMembersFailed();
        UserView page(*model, *billing);
        openTeam(&page, PreviewData::team().id);
        galleryShot(QStringLiteral("account-team-open"), &page, size);
    }
    {
        sampleFreeTier(*model, 0.4);
        model->clearMfa();
        UserView page(*model, *billing);
        galleryShot(QStringLiteral("account-free"), &page, size);
    }
    {
        // Starts from a new model, as the block before left the old one on the free tier and
        // without two-factor.
        makeModel(ConnectionState::disconnected());
        Subscription ended{.planCode = QStringLiteral("plus"),
                           .status = Subscription::Status::expired,
                           .currentPeriodEnd = QDateTime(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC)};
        model->simulateNoPlan(ended);
        model->setDedicatedIPs({});
        model->setTeams({});
        UserView page(*model, *billing);
        galleryShot(QStringLiteral("account-plan-ended"), &page, size);
    }
    {
        makeModel(ConnectionState::disconnected());
        Team member = PreviewData::team();
        member.role = Team::Role::member;
        model->setTeams({member});
        // An empty list together with the failure mark brings up the failure text, which for this
        // role says that the list is for owners and admins and comes without a retry.
        model->setTeamMembers({{member.id, {}}});
        model->setTeamMembersFailed({member.id});
        UserView page(*model, *billing);
        openTeam(&page, member.id);
        galleryShot(QStringLiteral("account-team-members-only"), &page, size);
    }
    {
        makeModel(ConnectionState::disconnected());
        model->setSessions(agedSessions());
        UserView page(*model, *billing);
        page.tab().set(AccountTab::security);
        galleryShot(QStringLiteral("account-security-tab"), &page, QSize(760, 400));
    }
}

// ---- the member list against a service -----------------------------------------------------------

class AccountMembersServiceTest : public ServiceModelTest {};

TEST_F(AccountMembersServiceTest, OpeningATeamAsksForItsMembersOnceAndRetryAsksAgain) {
    Team team = PreviewData::team();
    model->setTeams({team});
    const QString path = QStringLiteral("/v1/teams/%1/members").arg(team.id);
    // The first answer is an error on purpose: a retry is offered after a failure.
    server.on("GET", path, ScriptedResponse::problem(500, "internal"));
    UserView page(*model, *billing);
    page.resize(800, 1200);
    page.show();

    QSignalSpy failed(model.get(), &AppModel::teamMembersFailedChanged);
    page.findChild<DisclosureCard*>(QStringLiteral("team.") + team.id)->header()->click();
    ASSERT_TRUE(failed.wait(kTimeoutMs));
    EXPECT_TRUE(model->teamMembersFailed().contains(team.id));
    EXPECT_EQ(count("GET", path), 1);
    // Gives the page a turn to show the failure, so that the retry button exists when it is looked
    // up.
    QCoreApplication::processEvents();

    // The owner is offered a retry, which asks the service again.
    auto* retry = page.findChild<QAbstractButton*>(QStringLiteral("team.retry"));
    ASSERT_NE(retry, nullptr);
    // Created after the first request has arrived, so the wait below can be ended just by the one
    // that the retry sends.
    QSignalSpy requests(&server, &LocalHTTPServer::requestReceived);
    retry->click();
    ASSERT_TRUE(requests.wait(kTimeoutMs));
    EXPECT_EQ(count("GET", path), 2);
}

} // namespace
} // namespace corvane::test
