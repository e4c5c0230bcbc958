// The account pages are made once and then only updated.

#include "../Main/MainWindowFixture.h"
#include "../Support/CensusMoments.h"
#include "AgedSessions.h"
#include "AwaitTask.h"
#include "Views/WidgetCensus.h"

#include "Views/Account/AccountPage.h"
#include "Views/Account/PrivacyPage.h"
#include "Views/Account/ProfileForm.h"
#include "Views/Account/SecurityPage.h"

#include "Model/PreviewData.h"
#include "Preferences/ConnectTarget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace corvane::test {
namespace {

class AccountCensusTest : public MainWindowTest {};

// A minute of status polls, a switch of place, a sign-out and back, and what changes in place on
// each page (a session active again, a code used, a copy that became ready, a number confirmed)
// make no widget on any of them; a session that arrives makes its row, and nothing else.
TEST_F(AccountCensusTest, PagesMakeNoWidgetAfterTheirFirstBuild) {
    const struct {
        const char* name;
        std::function<QWidget*(AppModel&, BillingModel&)> make;
        std::function<void(AppModel&)> changeInPlace;
        // Widgets made for what arrived.
        int arrivals = 0;
    } pages[] = {
        {"overview", [](AppModel& model, BillingModel& billing) { return new UserView(model, billing); },
         [](AppModel& model) {
             DeviceList devices = model.devices();
             devices.used -= 1;
             model.setDevices(devices);
             model.clearMfa();
         }},
        {"security", [](AppModel& model, BillingModel&) { return new SecurityPage(model); },
         [](AppModel& model) {
             QList<SignedInSession> sessions = model.sessions();
             sessions[1].lastActiveAt = sessions[1].lastActiveAt.addSecs(3600);
             model.setSessions(sessions);
             MfaOverview mfa = *model.mfa();
             mfa.recoveryCodesRemaining -= 1;
             model.setMfa(mfa);
             sessions.append({"s9", "Arrived", false, false, PreviewData::now()});
             model.setSessions(sessions);
         },
         // Its row with its hairline, the icon, the texts and the sign-out button.
         7},
        {"privacy", [](AppModel& model, BillingModel&) { return new PrivacyPage(model); },
         [](AppModel& model) {
             model.setDataExport(
                 DataExport{"e1", DataExport::Status::preparing, PreviewData::now(), std::nullopt});
             model.setDataExport(
                 DataExport{"e1", DataExport::Status::ready, PreviewData::now(), PreviewData::now()});
         }},
        {"profile", [](AppModel& model, BillingModel&) { return new ProfileForm(model); },
         [](AppModel& model) {
             User user = *model.user();
             user.phoneVerifiedAt = PreviewData::now();
             model.setUser(user);
         }},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        makeModel(ConnectionState::disconnected());
        model->setSessions(agedSessions());
        User user = PreviewData::user();
        user.phoneE164 = QStringLiteral("+447700900123");
        model->setUser(user);
        std::unique_ptr<QWidget> shown(page.make(*model, *billing));
        shown->resize(760, 1200);
        shown->show();
        settle();
        ::WidgetCensus census;
        liveThroughAMinute(*model);
        page.changeInPlace(*model);
        settle();
        EXPECT_EQ(census.made(), page.arrivals) << census.list().toStdString();
    }
}

} // namespace
} // namespace corvane::test
