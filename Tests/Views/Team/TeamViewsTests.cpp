// The team sheet, the dedicated IP access sheet and the invitations card clicked through against a
// signed-in model whose service is a local server.

#include "../Support/CensusMoments.h"
#include "../Support/ServiceModel.h"
#include "TeamMemberJson.h"
#include "Views/Sheets/WindowSheets.h"

#include "Gallery.h"
#include "ViewTestSupport.h"
#include "Views/WidgetCensus.h"

#include "Kit/Sheet/Confirm.h"
#include "Kit/Sheet/Sheet.h"
#include "Views/StepUp/StepUpView.h"
#include "Views/Team/IPAccessSheet.h"
#include "Views/Team/InvitationsCard.h"
#include "Views/Team/TeamSheet.h"

#include "Screens/Team/IPAccessScreen.h"
#include "Screens/Team/InvitationsScreen.h"
#include "Screens/Team/TeamScreen.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Text/Text.h"
#include "Model/PreviewData.h"
#include "Security/StepUpFlow.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// Seat numbers and `memberCount` are independent here: the count stays 3 whatever `used` says, so
// tests of free seats go by `paid` and `used` alone.
QJsonObject teamJson(const char* role, bool billedToYou, int paid, int used, const char* name = "Ops") {
    return {{"allowPhishingPause", true},
            {"billedToYou", billedToYou},
            {"billingOwnerName", "Ada"},
            {"createdAt", "2026-01-02T00:00:00Z"},
            {"currentRole", role},
            {"defaultDeviceLimit", 3},
            {"id", "t1"},
            {"memberCount", 3},
            {"minPhishingProtection", "standard"},
            {"name", name},
            {"paidSeats", paid},
            {"planActive", true},
            {"seatsUsed", used}};
}

ScriptedResponse list(const QJsonArray& items) {
    return ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", items}}));
}

// One member of each kind the tests need: the owner, an active member, and a pending invitation
// with no name, which has to be shown by its email address.
QJsonArray members() {
    return {memberJson("m1", "Ada Obi", "ada@x.org", "owner", "active"),
            memberJson("m2", "Grace", "grace@x.org", "member", "active"),
            memberJson("m3", "", "new@x.org", "member", "invited")};
}

// The ID must stay "t1", as the scripted paths are written out with it; the role passed here is
// what a sheet knows before the server answers.
Team ops(Team::Role role) {
    Team team = PreviewData::team();
    team.id = "t1";
    team.name = "Ops";
    team.role = role;
    return team;
}

// The end of validity is counted from the moment of the call, five minutes on, so the grant is
// still valid when the test uses it.
QJsonObject granted() {
    return {{"status", "step_up_granted"},
            {"validUntil", QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate)}};
}

// `served` is declared before `billing` because the billing model is made on its model's host; it
// is also destroyed after it, so the host outlives the billing model.
struct TeamViews : ViewTest {
    ServiceModel served{ServiceModel::Sample::user};
    BillingModel billing{served.model->billingHost()};

    // Scripts both requests behind the team sheet, the team itself and its members. Call it before
    // making the sheet. The defaults leave one seat free, 5 paid less 4 used.
    void answerTeam(const char* role = "owner", bool billedToYou = true, int paid = 5, int used = 4) {
        served.server.on("GET", ServiceModel::path("/teams/t1"),
                         ServiceModel::data(200, teamJson(role, billedToYou, paid, used)));
        served.server.on("GET", ServiceModel::path("/teams/t1/members"), list(members()));
    }
    // Gives null when no child has that name and type, so check the result where the widget may be
    // missing.
    template <typename W> static W* find(QWidget* in, const QString& name) { return in->findChild<W*>(name); }
    // A widget is there and the person sees it.
    static bool shows(const QWidget* widget, const QWidget* root) {
        // Asks about visibility relative to `root`, so a widget counts as shown even while the
        // root itself is not on screen.
        return widget && widget->isVisibleTo(root);
    }
    // Waits up to ten seconds, then turns the loop once more so that events posted along with the
    // change are handled before the test looks at the widgets.
    static bool until(const std::function<bool()>& done) {
        const bool ok = QTest::qWaitFor(done, 10000);
        QCoreApplication::processEvents();
        return ok;
    }
};

// Follows one invitation through a refusal for want of seats, the offer to add them, and a second
// attempt that succeeds.
TEST_F(TeamViews, TheTeamLoadsAndInvitesWithTheSeatsItNeeds) {
    answerTeam("owner", true, 5, 4);
    // The two answers are given in order: the first click on invite gets the 402, the second the
    // 201.
    served.server.sequence("POST", ServiceModel::path("/teams/t1/members"),
                           {ScriptedResponse::problem(402, "seats_needed", QStringLiteral("Add seats")),
                            ScriptedResponse::json(201, QJsonDocument(QJsonObject{{"data", QJsonArray()}}))});
    TeamSheet sheet(*served.model, billing, ops(Team::Role::owner));
    // Nothing has loaded yet, so the subtitle can only tell the role of the team passed in.
    EXPECT_EQ(sheet.subtitle()->fullText(), "Owner");
    render(&sheet, TeamSheet::kSize);
    ASSERT_TRUE(until([&] { return sheet.screen().details().has_value(); }));
    EXPECT_EQ(sheet.subtitle()->fullText(), "You're the owner · 4 of 5 seats used");
    EXPECT_EQ(sheet.screen().members().size(), 3);
    EXPECT_FALSE(shows(find<CorvaneVPNButton>(&sheet, "member-menu-m1"), &sheet))
        << "the owner's row has no controls";
    ASSERT_TRUE(shows(find<CorvaneVPNButton>(&sheet, "member-menu-m2"), &sheet));

    auto* emails = find<QLineEdit>(&sheet, "invite-emails");
    QTest::keyClicks(emails, QStringLiteral("a@x.org, b@x.org, c@x.org"));
    find<CorvaneVPNButton>(&sheet, "invite")->click();
    ASSERT_TRUE(until([&] { return !sheet.isBusy(); }));
    // Three addresses against one free seat (5 paid, 4 used) leave 3 - 1 = 2 seats to add. The
    // offer takes the place of an error message, so `message` stays empty.
    ASSERT_EQ(sheet.screen().seats().value_or(SeatsShown{}).seats, 2);
    EXPECT_FALSE(sheet.screen().message().has_value());
    EXPECT_EQ(served.lastBody("POST", "/teams/t1/members").value("emails").toArray().size(), 3);
    galleryShot(QStringLiteral("team-sheet-seats"), &sheet, TeamSheet::kSize);
    find<PlainButton>(&sheet, "add-seats")->click();
    ASSERT_TRUE(windowSheets(&sheet).current().has_value());
    // The order opens with the number of missing seats worked out above.
    EXPECT_EQ(windowSheets(&sheet).current()->order()->quantity, 2);
    windowSheets(&sheet).setCurrent(std::nullopt);

    // Nothing is typed again: the refused invitation must have left the three addresses in the
    // field, and only the success below clears them.
    find<CorvaneVPNButton>(&sheet, "invite")->click();
    ASSERT_TRUE(until([&] { return sheet.screen().notice().has_value() && !sheet.isBusy(); }));
    EXPECT_EQ(sheet.screen().notice(), "3 invitations sent.");
    EXPECT_FALSE(sheet.screen().seats().has_value());
    EXPECT_TRUE(find<QLineEdit>(&sheet, "invite-emails")->text().isEmpty());
}

// Runs two actions one after the other on the same sheet, a new device limit for an active member
// and the cancelling of a pending invitation.
TEST_F(TeamViews, AMembersMenuChangesTheLimitAndRemovesAfterAsking) {
    answerTeam();
    served.server.on("PATCH", ServiceModel::path("/teams/t1/members/m2"),
                     ServiceModel::data(200, memberJson("m2", "Grace", "grace@x.org", "member", "active")));
    served.server.on("DELETE", ServiceModel::path("/teams/t1/members/m3"), ScriptedResponse{204, {}, {}});
    TeamSheet sheet(*served.model, billing, ops(Team::Role::admin));
    render(&sheet, TeamSheet::kSize);
    ASSERT_TRUE(until([&] { return sheet.screen().details().has_value(); }));
    auto* menu = find<QMenu>(&sheet, "member-actions-m2");
    ASSERT_NE(menu, nullptr);
    // The tick marks the limit the member has now, 3 in memberJson().
    EXPECT_EQ(menu->findChild<QAction*>("limit-3")->text(), "3 devices ✓");
    // An active member has no invitation to send again, so the action is absent altogether.
    EXPECT_EQ(menu->findChild<QAction*>("resend"), nullptr);
    menu->findChild<QAction*>("limit-5")->trigger();
    ASSERT_TRUE(served.awaitRequest("PATCH", "/teams/t1/members/m2"));
    const QJsonObject body = served.lastBody("PATCH", "/teams/t1/members/m2");
    EXPECT_EQ(body.value("deviceLimit").toInt(), 5);
    // Only the changed field goes out; a role sent along could overwrite one that was changed
    // elsewhere.
    EXPECT_FALSE(body.contains("role"));
    // The sheet has to finish the first change before the second begins.
    ASSERT_TRUE(until([&] { return !sheet.isBusy(); }));

    auto* invited = find<QMenu>(&sheet, "member-actions-m3");
    ASSERT_NE(invited, nullptr);
    // The same "remove" action is worded for what it does to someone who has not joined yet.
    EXPECT_EQ(invited->findChild<QAction*>("remove")->text(), "Cancel Invitation");
    invited->findChild<QAction*>("remove")->trigger();
    auto* alert = find<ConfirmSheet>(&sheet, "remove-alert");
    ASSERT_NE(alert, nullptr);
    // The invited member's name is empty, so the question falls back on the email address.
    EXPECT_EQ(alert->confirmation().title, "Remove new@x.org?");
    // Choosing the action only opens the question; the request must wait for the confirm button.
    EXPECT_TRUE(served.server.requests("DELETE", ServiceModel::path("/teams/t1/members/m3")).isEmpty());
    alert->findChild<QAbstractButton*>("confirm")->click();
    ASSERT_TRUE(served.awaitRequest("DELETE", "/teams/t1/members/m3"));
    ASSERT_TRUE(until([&] { return !sheet.isBusy(); }));
    EXPECT_FALSE(sheet.screen().message().has_value());
}

// Covers when the save button appears as well as what it sends: it stays hidden for an unchanged
// name and for a blank one.
TEST_F(TeamViews, ARenameSendsTheTrimmedName) {
    answerTeam();
    served.server.on("PATCH", ServiceModel::path("/teams/t1"),
                     ServiceModel::data(200, teamJson("owner", true, 5, 4, "Ops Two")));
    TeamSheet sheet(*served.model, billing, ops(Team::Role::owner));
    render(&sheet, TeamSheet::kSize);
    ASSERT_TRUE(until([&] { return sheet.screen().details().has_value(); }));
    auto* name = find<QLineEdit>(&sheet, "team-name");
    auto* save = find<PlainButton>(&sheet, "save-name");
    EXPECT_FALSE(save->isVisible());
    name->clear();
    QTest::keyClicks(name, QStringLiteral("   "));
    EXPECT_FALSE(save->isVisible()) << "a blank name is never sent";
    name->clear();
    QTest::keyClicks(name, QStringLiteral("  Ops Two "));
    ASSERT_TRUE(save->isVisible());
    save->click();
    ASSERT_TRUE(served.awaitRequest("PATCH", "/teams/t1"));
    // The spaces typed around the name are gone: "  Ops Two " is sent as "Ops Two".
    EXPECT_EQ(served.lastBody("PATCH", "/teams/t1").value("name").toString(), "Ops Two");
    ASSERT_TRUE(until([&] { return !sheet.isBusy(); }));
}

// Leaves the team through a step-up: the first request is refused, the person confirms with a
// recovery code, and the sheet repeats the request by itself, refreshes the account and asks to be
// closed.
TEST_F(TeamViews, LeavingBehindAStepUpRunsAgainRefreshesAndCloses) {
    answerTeam("member", false, 5, 4);
    // The refusal comes first and the success second, so the sheet closes only if the request is
    // really made again.
    served.server.sequence("POST", ServiceModel::path("/teams/t1/leave"),
                           {ScriptedResponse::problem(403, "step_up_required", QStringLiteral("Confirm")),
                            ScriptedResponse{204, {}, {}}});
    served.server.on("POST", ServiceModel::path("/auth/mfa/verify"), ServiceModel::data(200, granted()));
    TeamSheet sheet(*served.model, billing, ops(Team::Role::member));
    bool closed = false;
    QObject::connect(&sheet, &TeamSheet::dismissRequested, [&] { closed = true; });
    render(&sheet, TeamSheet::kSize);
    ASSERT_TRUE(until([&] { return sheet.screen().details().has_value(); }));
    // A plain member may neither invite nor delete the team; leaving is what remains.
    EXPECT_FALSE(shows(find<CorvaneVPNButton>(&sheet, "invite"), &sheet));
    EXPECT_FALSE(shows(find<CorvaneVPNButton>(&sheet, "delete-team"), &sheet));
    find<CorvaneVPNButton>(&sheet, "leave-team")->click();
    auto* alert = find<ConfirmSheet>(&sheet, "leave-alert");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->confirmation().title, "Leave Ops?");
    alert->findChild<QAbstractButton*>("confirm")->click();
    // Waits for the step-up to be open and the refused request to be over, since the sheet must
    // not stay busy while it asks.
    ASSERT_TRUE(until([&] { return sheet.stepUpSheet()->isOpen() && !sheet.isBusy(); }));
    // The 403 is a question to the person and not a failure, so no error text may appear behind
    // the step-up.
    EXPECT_FALSE(sheet.screen().message().has_value());

    auto* stepUp = qobject_cast<StepUpView*>(sheet.stepUpSheet()->content());
    // The sample user has second factors set; the recovery code is chosen explicitly so that its
    // field is the one to type in.
    stepUp->flow().choose(SecondFactorMethod::recoveryCode);
    QTest::keyClicks(stepUp->findChild<QLineEdit*>("recovery-code"), QStringLiteral("old1-code"));
    stepUp->findChild<CorvaneVPNButton*>("continue")->click();
    ASSERT_TRUE(until([&] { return closed; }));
    // Exactly two: the refused request and its one repetition.
    EXPECT_EQ(served.server.requests("POST", ServiceModel::path("/teams/t1/leave")).size(), 2);
    EXPECT_FALSE(served.server.requests("GET", ServiceModel::path("/me/access")).isEmpty())
        << "the account was not refreshed";
}

// Three people have access, each a different case against members(): "m2" is active, "m3" is still
// invited, and "gone" is not in the team's list at all.
DedicatedIP teamAddress() {
    DedicatedIP ip = PreviewData::dedicatedIPs()[1];
    ip.id = "d9";
    ip.members = {DedicatedIP::Member{"m2", "Grace", "grace@x.org"},
                  DedicatedIP::Member{"m3", "", "new@x.org"},
                  DedicatedIP::Member{"gone", "Old", "old@x.org"}};
    return ip;
}

// Saving sends the whole list of members, so it must stay closed until the list is known. Once it
// is, the test unticks one member and has the server refuse the change.
TEST_F(TeamViews, AccessIsSavedOnlyOnceTheMembersAreIn) {
    served.server.on("GET", ServiceModel::path("/teams/t1/members"), list(members()));
    // Keeps the answer back so that the sheet can be examined while it loads; release() below lets
    // it through.
    served.server.hold("GET", ServiceModel::path("/teams/t1/members"));
    served.server.on(
        "PATCH", ServiceModel::path("/dedicated-ips/d9"),
        ScriptedResponse::problem(409, "conflict", QStringLiteral("That address is being moved.")));
    IPAccessSheet sheet(*served.model, teamAddress(), ops(Team::Role::owner));
    render(&sheet, IPAccessSheet::kSize);
    ASSERT_TRUE(served.awaitRequest("GET", "/teams/t1/members"));
    auto* save = find<CorvaneVPNButton>(&sheet, "save-access");
    EXPECT_FALSE(save->isEnabled()) << "an empty list could be sent and revoke everyone";
    // Goes round the disabled button in two ways, by calling the screen and by the Return key: the
    // screen itself has to refuse.
    sheet.screen().save();
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_TRUE(served.server.requests("PATCH", ServiceModel::path("/dedicated-ips/d9")).isEmpty());

    served.server.release("GET", ServiceModel::path("/teams/t1/members"));
    ASSERT_TRUE(until([&] { return sheet.screen().isSeeded(); }));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(find<QCheckBox>(&sheet, "member-m3"), nullptr) << "a pending invitation has no row";
    auto* grace = find<QCheckBox>(&sheet, "member-m2");
    ASSERT_NE(grace, nullptr);
    EXPECT_TRUE(grace->isChecked());
    galleryShot(QStringLiteral("ip-access-sheet"), &sheet, IPAccessSheet::kSize);
    grace->click();
    save->click();
    ASSERT_TRUE(served.awaitRequest("PATCH", "/dedicated-ips/d9"));
    QStringList sent;
    for (const QJsonValue& id : served.lastBody("PATCH", "/dedicated-ips/d9").value("memberIds").toArray())
        sent.append(id.toString());
    // The chosen IDs are a set with no order of their own, so they are sorted before comparing.
    sent.sort();
    // Unticking Grace takes "m2" out of {m2, m3, gone}. The other two have no row to tick, yet
    // they must stay in the list, or saving would silently take their access away.
    EXPECT_EQ(sent, QStringList({"gone", "m3"}));
    ASSERT_TRUE(until([&] { return !sheet.isBusy(); }));
    EXPECT_EQ(sheet.screen().error(), "That address is being moved.");
    // After a refusal the person can try again.
    EXPECT_TRUE(save->isEnabled());
}

// A failed load also ends the seeding, so isSeeded() alone does not mean that saving is allowed;
// loadFailed() tells the two cases apart.
TEST_F(TeamViews, AccessCannotBeSavedAfterTheMembersFailedToLoad) {
    served.server.on("GET", ServiceModel::path("/teams/t1/members"),
                     ScriptedResponse::problem(500, "server"));
    served.server.on("PATCH", ServiceModel::path("/dedicated-ips/d9"),
                     ServiceModel::data(200, QJsonObject{}));
    IPAccessSheet sheet(*served.model, teamAddress(), ops(Team::Role::owner));
    render(&sheet, IPAccessSheet::kSize);
    ASSERT_TRUE(until([&] { return sheet.screen().isSeeded(); }));
    EXPECT_TRUE(sheet.screen().loadFailed());
    EXPECT_EQ(sheet.findChildren<QCheckBox*>().size(), 0) << "no rows without members";
    EXPECT_EQ(sheet.screen().chosen(), (QSet<QString>{"m2", "m3", "gone"})) << "the ticks are the address's";
    EXPECT_FALSE(sheet.screen().error().has_value()) << "a failed load shows no text";
    auto* save = find<CorvaneVPNButton>(&sheet, "save-access");
    EXPECT_FALSE(save->isEnabled()) << "the held list may be stale";
    // As while loading, neither the direct call nor the Return key may get past the disabled
    // button.
    sheet.screen().save();
    QTest::keyClick(&sheet, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(served.server.requests("PATCH", ServiceModel::path("/dedicated-ips/d9")).isEmpty());
    // Closing the sheet must stay possible when saving is not.
    EXPECT_TRUE(find<CorvaneVPNButton>(&sheet, "cancel")->isEnabled());
}

// Accepting one invitation locks the others while it runs, and its error is shown under both, as
// both blocks draw on the card's one error.
TEST_F(TeamViews, AFailedAcceptShowsTheSeatsSentenceUnderEveryInvitation) {
    TeamInvitation first{"i1", "Ops", Team::Role::admin, 3, "Ops sees when you connect.", "v1"};
    TeamInvitation second{"i2", "Lab", Team::Role::member, 3, "Lab sees your devices.", "v1"};
    billing.setInvitations({first, second});
    // The reload of the invitations fails as well, which must not empty the list on show.
    served.server.on("GET", ServiceModel::path("/me/invitations"), ScriptedResponse::problem(500, "server"));
    served.server.on("POST", ServiceModel::path("/me/invitations/i1/accept"),
                     ScriptedResponse::problem(402, "seats_needed"));
    InvitationsCard card(billing);
    render(&card, QSize(560, 420));
    find<CorvaneVPNButton>(&card, "accept-i1")->click();
    // Checked right after the click, without turning the loop: the lock has to be in place before
    // any answer can arrive.
    EXPECT_FALSE(find<CorvaneVPNButton>(&card, "decline-i2")->isEnabled());
    ASSERT_TRUE(until([&] { return !card.screen().busy(); }));
    EXPECT_EQ(card.screen().error(), "Your Teams plan has no free seats. Add seats first.");
    EXPECT_EQ(card.findChildren<Text*>("invitation-error").size(), 2);
    EXPECT_TRUE(find<CorvaneVPNButton>(&card, "decline-i2")->isEnabled());
    EXPECT_EQ(billing.invitations().size(), 2) << "a failed reload leaves the list";
    galleryShot(QStringLiteral("invitations-card"), &card, QSize(560, 420));
}

// How many of the widgets named `name` under `root` show.
template <typename W> qsizetype showing(QWidget* root, const QString& name) {
    qsizetype count = 0;
    // Adds 1 for a visible widget and 0 for a hidden one, so a widget that is kept but hidden does
    // not count.
    for (W* widget : root->findChildren<W*>(name))
        count += widget->isVisibleTo(root);
    return count;
}

// Built once, the team sheet only updates: a minute of status ticks, a switch of place, a sign-out
// and in, a member's new limit and a failed invitation make no widget.
TEST_F(TeamViews, TheTeamSheetMakesNoWidgetAfterItsFirstBuild) {
    answerTeam("owner", true, 5, 4);
    served.server.on("PATCH", ServiceModel::path("/teams/t1/members/m2"),
                     ServiceModel::data(200, memberJson("m2", "Grace", "grace@x.org", "member", "active")));
    served.server.on("POST", ServiceModel::path("/teams/t1/members"),
                     ScriptedResponse::problem(402, "seats_needed", QStringLiteral("Add seats")));
    TeamSheet sheet(*served.model, billing, ops(Team::Role::owner));
    render(&sheet, TeamSheet::kSize);
    // Waits for a member's row and not just for the loaded details, as the rows belong to the
    // first build and must exist before the census starts.
    ASSERT_TRUE(until([&] { return find<CorvaneVPNButton>(&sheet, "member-menu-m2") != nullptr; }));
    render(&sheet, TeamSheet::kSize);
    ::WidgetCensus census;

    // The place is named because the user sample sets no fetched locations, and the default would
    // take the last of them. Status comes as counters, 1000 bytes a second and so 60,000 over the
    // minute.
    liveThroughAMinute(*served.model,
                       {.ticks = StatusTicks::counters, .elsewhere = QStringLiteral("de-fra")});
    find<QMenu>(&sheet, "member-actions-m2")->findChild<QAction*>("limit-5")->trigger();
    ASSERT_TRUE(served.awaitRequest("PATCH", "/teams/t1/members/m2"));
    ASSERT_TRUE(until([&] { return !sheet.isBusy(); }));
    // Two addresses for one free seat leave one missing, so the seats notice has to appear, and it
    // must do so without a new widget.
    QTest::keyClicks(find<QLineEdit>(&sheet, "invite-emails"), QStringLiteral("a@x.org, b@x.org"));
    find<CorvaneVPNButton>(&sheet, "invite")->click();
    ASSERT_TRUE(until([&] { return showing<NoticeCard>(&sheet, "seats-notice") == 1 && !sheet.isBusy(); }));
    render(&sheet, TeamSheet::kSize);
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}

// The rows are made when the members arrive, so the census starts after that. From then on a tick,
// a refused save and its error line must get by with the widgets there are.
TEST_F(TeamViews, TheAccessSheetMakesNoWidgetAfterItsMembersCameIn) {
    served.server.on("GET", ServiceModel::path("/teams/t1/members"), list(members()));
    served.server.on(
        "PATCH", ServiceModel::path("/dedicated-ips/d9"),
        ScriptedResponse::problem(409, "conflict", QStringLiteral("That address is being moved.")));
    IPAccessSheet sheet(*served.model, teamAddress(), ops(Team::Role::owner));
    render(&sheet, IPAccessSheet::kSize);
    ASSERT_TRUE(until([&] { return find<QCheckBox>(&sheet, "member-m2") != nullptr; }));
    ::WidgetCensus census;

    liveThroughAMinute(*served.model,
                       {.ticks = StatusTicks::counters, .elsewhere = QStringLiteral("de-fra")});
    find<QCheckBox>(&sheet, "member-m2")->click();
    find<CorvaneVPNButton>(&sheet, "save-access")->click();
    ASSERT_TRUE(served.awaitRequest("PATCH", "/dedicated-ips/d9"));
    ASSERT_TRUE(until([&] { return !sheet.isBusy(); }));
    EXPECT_EQ(sheet.messageLine()->fullText(), "That address is being moved.");
    // The refusal leaves the person's choice as it was made: Grace stays unticked and is not set
    // back to the address's list.
    EXPECT_FALSE(find<QCheckBox>(&sheet, "member-m2")->isChecked());
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}

// Goes through the same failed accept as above, now counting widgets: the error lines under both
// invitations must not be made anew.
TEST_F(TeamViews, TheInvitationsCardMakesNoWidgetAfterItsFirstBuild) {
    billing.setInvitations(
        {TeamInvitation{"i1", "Ops", Team::Role::admin, 3, "Ops sees when you connect.", "v1"},
         TeamInvitation{"i2", "Lab", Team::Role::member, 3, "Lab sees your devices.", "v1"}});
    served.server.on("GET", ServiceModel::path("/me/invitations"), ScriptedResponse::problem(500, "server"));
    served.server.on("POST", ServiceModel::path("/me/invitations/i1/accept"),
                     ScriptedResponse::problem(402, "seats_needed"));
    InvitationsCard card(billing);
    render(&card, QSize(560, 420));
    ::WidgetCensus census;

    liveThroughAMinute(*served.model,
                       {.ticks = StatusTicks::counters, .elsewhere = QStringLiteral("de-fra")});
    find<CorvaneVPNButton>(&card, "accept-i1")->click();
    // One error line for each of the two invitations has to show.
    ASSERT_TRUE(until([&] { return showing<Text>(&card, "invitation-error") == 2; }));
    // The other invitation's button comes back only when the accept is over, so the census is read
    // after the card has settled.
    ASSERT_TRUE(until([&] { return find<CorvaneVPNButton>(&card, "decline-i2")->isEnabled(); }));
    render(&card, QSize(560, 420));
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
    // An invitation that arrives is the one block made.
    billing.setInvitations(
        {TeamInvitation{"i1", "Ops", Team::Role::admin, 3, "Ops sees when you connect.", "v1"},
         TeamInvitation{"i2", "Lab", Team::Role::member, 3, "Lab sees your devices.", "v1"},
         TeamInvitation{"i3", "Dev", Team::Role::member, 3, "Dev sees your devices.", "v1"}});
    // Lets the card take in the new list before its blocks are looked up; the earlier invitation
    // must still have its button beside the new one.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_NE(find<CorvaneVPNButton>(&card, "accept-i3"), nullptr);
    EXPECT_NE(find<CorvaneVPNButton>(&card, "accept-i1"), nullptr);
}

// The first picture is taken before the test waits for the team's details, the second once they
// are in. The role is an admin who is not billed for the team.
TEST_F(TeamViews, Pictures) {
    answerTeam("admin", false, 5, 4);
    TeamSheet sheet(*served.model, billing, ops(Team::Role::admin));
    galleryShot(QStringLiteral("team-sheet-loading"), &sheet, TeamSheet::kSize);
    ASSERT_TRUE(until([&] { return sheet.screen().details().has_value(); }));
    galleryShot(QStringLiteral("team-sheet"), &sheet, TeamSheet::kSize);
}

} // namespace
