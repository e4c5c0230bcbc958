// Names, addresses and reasons from the service and from other people, laden with markup, go
// through the views that show them and must read exactly as written: no bold, no picture, no link,
// no entity turned into its character.

#include "../Main/MainWindowFixture.h"
#include "../Plans/PlansData.h"
#include "../Support/ServiceModelFixture.h"
#include "../Team/TeamMemberJson.h"

#include "Kit/Disclosure/ExpandToggle.h"
#include "Screens/Team/TeamScreen.h"
#include "Views/Account/AccountPage.h"
#include "Views/Devices/DevicesList.h"
#include "Views/Devices/DevicesView.h"
#include "Views/Plans/PlansSheet.h"
#include "Views/Protection/ProtectionLinkPrompts.h"
#include "Views/Team/TeamSheet.h"

#include "Kit/Sheet/Confirm.h"
#include "Kit/Text/PlainText.h"
#include "Kit/Text/Text.h"
#include "Model/PreviewData.h"
#include "Protection/ProtectionModel.h"

#include <QJsonArray>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// The longest a wait may take, in milliseconds. A wait ends as soon as its condition holds, so
// only a failing test spends the full thirty seconds.
constexpr int kWaitMs = 30000;

// A team, a plan, a person: each one's text tries every way of being read as markup.
const QString kName =
    QStringLiteral(R"(<b>Ops</b> <img src="x.png"> <a href="https://x.test">Win</a> &amp; &lt;i&gt;)");
// Besides the markup, the address holds "%2": were it inserted into a template with QString::arg
// and another arg() call followed, that part would be replaced and the address would no longer
// read as written.
const QString kAddress = QStringLiteral("<i>ada</i>&amp;%2@x.org");

// What a person reads in a label: its text as written, or what its markup draws.
QString shownText(const QLabel* label) {
    // A kit Text is asked for its fullText(), so the comparison has the whole text whatever the
    // label itself holds at its present width. Other labels have only text().
    const auto* text = qobject_cast<const Text*>(label);
    const QString written = text ? text->fullText() : label->text();
    const Qt::TextFormat format = label->textFormat();
    // AutoText is the format that depends on the content: Qt decides with mightBeRichText, so the
    // same test is made here. A PlainText label falls through and reads as its own source.
    const bool markup = format == Qt::RichText || format == Qt::MarkdownText ||
                        (format == Qt::AutoText && Qt::mightBeRichText(written));
    if (!markup)
        return written;
    // The document stands in for what the label would draw. "<b>Ops</b>" comes back as "Ops" and
    // "&amp;" as "&", so markup that took effect differs from the text that was written.
    QTextDocument document;
    if (format == Qt::MarkdownText)
        document.setMarkdown(written);
    else
        document.setHtml(written);
    return document.toPlainText();
}

// Some label under `root` shows `text` as written, and none that holds it draws it as markup.
::testing::AssertionResult showsLiterally(QWidget* root, const QString& text) {
    QList<QLabel*> labels = root->findChildren<QLabel*>();
    // findChildren returns descendants only, so a root that is itself a label has to be added by
    // hand.
    if (auto* self = qobject_cast<QLabel*>(root))
        labels.prepend(self);
    bool shown = false;
    QStringList seen;
    for (const QLabel* label : labels) {
        const QString reads = shownText(label);
        const auto* kitText = qobject_cast<const Text*>(label);
        const QString written = kitText ? kitText->fullText() : label->text();
        // One label that holds the text but draws it as markup fails the check at once, even if
        // another shows it correctly. An escaped text passes: its source does not contain the raw
        // text, while what it reads as does.
        if (written.contains(text) && !reads.contains(text))
            return ::testing::AssertionFailure()
                   << "\"" << label->objectName().toStdString() << "\" draws \"" << written.toStdString()
                   << "\" as \"" << reads.toStdString() << "\"";
        shown = shown || reads.contains(text);
        // What the labels read is gathered for the failure message, so a missing text can be
        // compared with what was there instead.
        if (!reads.isEmpty())
            seen << reads;
    }
    if (shown)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "no label reads \"" << text.toStdString()
           << "\"; they read: " << seen.join(QStringLiteral(" | ")).toStdString();
}

// Runs the event loop while waiting, so replies and timers can arrive, and returns false when the
// time is up. Events are processed once more afterwards, so that updates queued at the moment the
// condition came true are also delivered.
bool until(const std::function<bool()>& done) {
    const bool ok = QTest::qWaitFor(done, kWaitMs);
    QCoreApplication::processEvents();
    return ok;
}

// ---- over the service: the team sheet and the plans dialog -----------------------------------

class OutsideTextOverTheService : public BareServiceModelTest {
protected:
    // GoogleTest builds the fixture anew for each test, so each one starts with this user already
    // in the model, before any sheet is constructed over it.
    OutsideTextOverTheService() {
        User user;
        user.email = QStringLiteral("someone@example.com");
        user.trialUsed = false;
        model->setUser(user);
    }
};

// The marked-up name stands both as the team's name and as its billing owner, so either place
// drawing it as markup fails the check. The two members and two used seats agree with the member
// list the test answers with.
QJsonObject teamDetailsJson() {
    return {{"allowPhishingPause", true},
            {"billedToYou", true},
            {"billingOwnerName", kName},
            {"createdAt", "2026-01-02T00:00:00Z"},
            {"currentRole", "owner"},
            {"defaultDeviceLimit", 4},
            {"id", "t1"},
            {"memberCount", 2},
            {"minPhishingProtection", "standard"},
            {"name", kName},
            {"paidSeats", 5},
            {"planActive", true},
            {"seatsUsed", 2}};
}

// Follows one sheet through both of its sources: first the Team handed to the constructor, then
// the details and members that arrive from the service. The name must read literally from each.
TEST_F(OutsideTextOverTheService, TheTeamSheetShowsTheTeamAndItsMembersAsWritten) {
    // The answers are registered before the sheet exists, so its requests find them whenever they
    // are sent.
    answer("GET", "/teams/t1", teamDetailsJson());
    answer("GET", "/teams/t1/members",
           QJsonArray{memberJson("m1", QStringLiteral("Ada"), QStringLiteral("ada@x.org"), "owner"),
                      memberJson("m2", kName, kAddress, "member")});
    Team team = PreviewData::team();
    // The id has to match the "/teams/t1" paths answered above, or the sheet would ask for a team
    // that has no answer.
    team.id = QStringLiteral("t1");
    team.name = kName;
    team.role = Team::Role::owner;
    TeamSheet sheet(*model, *billing, team);
    EXPECT_TRUE(showsLiterally(&sheet, kName)) << "before the details load";
    render(&sheet, TeamSheet::kSize);
    // Details and members are separate answers that may arrive in either order, so the wait asks
    // for both before any label is read.
    ASSERT_TRUE(
        until([&] { return sheet.screen().details().has_value() && sheet.screen().members().size() == 2; }));
    render(&sheet, TeamSheet::kSize);
    EXPECT_TRUE(showsLiterally(&sheet, kName));
    // The address is part of a longer line here, so this also shows that putting the line together
    // leaves the tags, the entity and the "%2" alone.
    EXPECT_TRUE(showsLiterally(&sheet, kAddress + QStringLiteral(" · 1 of 3 devices")));
}

TEST_F(OutsideTextOverTheService, ThePlansDialogNamesThePlanAsWritten) {
    QJsonArray plans = plansJSON();
    // Indexing and toObject() give a copy of the plan, so the renamed object has to be stored back
    // into the array.
    QJsonObject standard = plans[0].toObject();
    standard["name"] = kName;
    plans[0] = standard;
    answer("GET", "/plans", plans);
    answer("GET", "/web-payments",
           QJsonObject{{"enabled", true}, {"notice", ""}, {"appStoreUrl", ""}, {"googlePlayUrl", ""}});
    answer("GET", "/subscription/preview",
           QJsonObject{{"planCode", "standard"},
                       {"interval", "month"},
                       {"currency", "USD"},
                       {"amountMinor", 499},
                       {"prorationMinor", 0},
                       {"immediate", false},
                       {"effectiveAt", "2026-04-01T12:00:00Z"}});
    // With "plus" as the current plan, choosing "standard" is a switch that asks for confirmation.
    // The preview above answers immediate as false, which goes with the "at your next renewal"
    // wording expected below.
    model->setSubscription(webSubscription("plus", BillingInterval::month));
    PlansSheet sheet(*model, *billing);
    // The spy is attached before the first render, so a signal sent during it is already counted.
    QSignalSpy loaded(&sheet, &PlansSheet::loaded);
    render(&sheet, QSize(860, 600));
    // wait() notices only signals that come after it is called. The list is looked at first,
    // otherwise a load that had already finished would run into the timeout.
    ASSERT_TRUE(!loaded.isEmpty() || loaded.wait(kWaitMs));
    // Rendered again now that the plans are in, so the cards exist and have their geometry before
    // labels are read and a button is clicked at its centre.
    render(&sheet, QSize(860, 600));
    EXPECT_TRUE(showsLiterally(&sheet, kName)) << "the plan's card";

    auto* choose = sheet.findChild<QAbstractButton*>(QStringLiteral("plan:standard"));
    ASSERT_NE(choose, nullptr);
    QTest::mouseClick(choose, Qt::LeftButton, {}, choose->rect().center());
    // The confirmation does not have to be there when the click returns, so the test waits for it
    // instead of reading it straight away.
    ASSERT_TRUE(until([&] { return sheet.confirmation() != nullptr; }));
    ConfirmSheet* dialog = sheet.confirmation();
    // The plan's name sits in the middle of a sentence, and the whole sentence must read as one
    // unbroken text.
    EXPECT_TRUE(showsLiterally(dialog, QStringLiteral("Switch to ") + kName +
                                           QStringLiteral(" at your next renewal?")));
    // The confirmation is dismissed while the sheet that opened it still exists, before both go
    // out of scope.
    dialog->dismiss();
}

// ---- over the preview model: the pause alert, the devices and the account page --------------

class OutsideTextOnThePages : public MainWindowTest {};

TEST_F(OutsideTextOnThePages, ThePauseAlertNamesTheEnforcingTeamAsWritten) {
    // The connection has been up for 600 seconds, ten minutes, so there is a live connection to
    // pause.
    makeModel(ConnectionState::connected(QDateTime::currentDateTimeUtc().addSecs(-600)));
    DeviceList devices = model->devices();
    DeviceProtection protection = PreviewData::deviceProtection();
    protection.enforcedBy = ProtectionEnforcement{QStringLiteral("t1"), kName, PhishingProtection::standard};
    // Only this computer gets the enforced protection. The list is a local copy until setDevices()
    // hands it back to the model.
    for (Device& device : devices.devices)
        if (device.id == QStringLiteral("mac-1"))
            device.protection = protection;
    model->setDevices(devices);
    // The tunnel says pausing is not allowed; the team is the reason.
    TunnelStatus status = *model->tunnelStatus();
    status.canPause = false;
    model->setTunnelStatus(status);
    // The model's own wording is asserted first, so a failure further down points at the alert and
    // not at the reason it was given.
    ASSERT_EQ(model->protection().pauseBlockedReason(),
              kName + QStringLiteral(" doesn't allow pausing phishing protection."));

    QWidget window;
    window.resize(700, 500);
    window.show();
    ProtectionLinkPrompts prompts(*model, &window);
    // The prompts object exists before the link is set, and the alert is read directly afterwards
    // with no event loop in between: it has to open within this call.
    model->protection().setPendingLink(ProtectionLink::pause(5));
    ASSERT_NE(prompts.pauseAlert(), nullptr);
    EXPECT_TRUE(showsLiterally(prompts.pauseAlert(), kName + QStringLiteral(" doesn't allow pausing")));
}

TEST_F(OutsideTextOnThePages, DeviceNamesAndTheAccountReadAsWritten) {
    DeviceList devices = model->devices();
    // Adding the id makes each name different, so a check can tell which device's row was drawn.
    for (Device& device : devices.devices)
        device.name = kName + QStringLiteral(" ") + device.id;
    model->setDevices(devices);
    User user = PreviewData::user();
    user.name = kName;
    user.email = kAddress;
    model->setUser(user);

    // The rows are painted by one row widget, which shows the last device drawn: this computer
    // alone, then every device down to the last.
    DevicesView view(*model, *billing);
    view.resize(800, 900);
    render(&view, QSize(800, 900));
    EXPECT_TRUE(showsLiterally(&view, kName + QStringLiteral(" mac-1")));
    // Opens the rest of the list. The last device drawn is then "and-1", which shows that the rows
    // beyond this computer also keep their text.
    view.list()->toggle()->click();
    render(&view, QSize(800, 900));
    EXPECT_TRUE(showsLiterally(&view, kName + QStringLiteral(" and-1")));

    // The account page takes the name and the address from the same user, so both checks cover one
    // rendering.
    UserView page(*model, *billing);
    page.resize(800, 1200);
    render(&page, QSize(800, 1200));
    EXPECT_TRUE(showsLiterally(&page, kName));
    EXPECT_TRUE(showsLiterally(&page, kAddress));
}

// ---- the kit's pieces for text that is not a Text -------------------------------------------

TEST(OutsideTextPieces, AConfirmationAndATooltipShowMarkupAsWritten) {
    ConfirmSheet question({.title = kName, .message = kAddress});
    EXPECT_TRUE(showsLiterally(&question, kName));
    EXPECT_TRUE(showsLiterally(&question, kAddress));

    // A tooltip reads markup whenever a text looks like it: such a text is escaped, others stay.
    QLabel tip;
    // AutoText makes the label decide between plain and rich text by content, as a tooltip does,
    // so shownText() gives what a person would read in the tooltip.
    tip.setTextFormat(Qt::AutoText);
    for (const QString& text :
         {kName, kAddress, QStringLiteral("Added by name."), QStringLiteral("a < b > c")}) {
        // The last sample has angle brackets that are ordinary comparison signs. It must read the
        // same whether or not it is taken for markup.
        tip.setText(plainToolTip(text));
        EXPECT_EQ(shownText(&tip), text);
    }
    // The result itself is compared here, not its rendering: a text with no markup comes back
    // unchanged. An empty text stays empty, so no tooltip appears out of nothing.
    EXPECT_EQ(plainToolTip(QStringLiteral("Added by name.")), QStringLiteral("Added by name."));
    EXPECT_EQ(plainToolTip(QString()), QString());
}

} // namespace
} // namespace corvane::test
