/*
 * Builds the widget for a screen or sheet value, so callers handle only plain values and QWidget
 * pointers. Pages and sheets are picked by a switch over the value; the full-window screens and
 * the invite page have a function each, as their callers already know which one they want. Nothing
 * is cached here: each call makes a new widget, and the caller decides how long it lives.
 */
#include "Views/Main/Screens.h"

#include "Views/Account/AccountPage.h"
#include "Views/Billing/BillingSheet.h"
#include "Views/Checkout/CheckoutSheet.h"
#include "Views/Common/OpenURL.h"
#include "Views/Connect/ConnectPage.h"
#include "Views/DedicatedIPs/DedicatedIPsPage.h"
#include "Views/Devices/DevicesView.h"
#include "Views/Help/DownloadsSheet.h"
#include "Views/Help/HelpSheet.h"
#include "Views/IPClaim/ClaimDedicatedIPView.h"
#include "Views/Inbox/NotificationsView.h"
#include "Views/Locations/LocationsPage.h"
#include "Views/MoveToApplications/MoveToApplicationsView.h"
#include "Views/Onboarding/AllowVPNView.h"
#include "Views/Plans/PlansSheet.h"
#include "Views/Referral/InviteView.h"
#include "Views/ServiceStatus/ServiceStatusSheet.h"
#include "Views/Settings/SettingsAddress.h"
#include "Views/SignIn/SignInView.h"
#include "Views/Team/IPAccessSheet.h"
#include "Views/Team/TeamSheet.h"
#include "Views/UpdateRequired/UpdateRequiredView.h"

namespace corvane {

// One case for each kind of page, with no default label, so a compiler that warns about unhandled
// enum values can point here when a Screen is added.
QWidget* makePage(Screen screen, AppModel& model, BillingModel& billing, QWidget* parent) {
    switch (screen) {
    case Screen::connect: {
        // Kept in a variable because the page needs its settings action before it is handed out.
        auto* page = new ConnectPage(model, parent);
        // "Change" beside the protection level in the connection details.
        page->setOpenSettings([] { openURL(SettingsAddress::of(SettingsTab::protection)); });
        return page;
    }
    case Screen::locations:
        return new LocationsPage(model, billing, parent);
    case Screen::dedicatedIPs:
        return new DedicatedIPsPage(model, billing, std::nullopt, parent);
    case Screen::devices:
        return new DevicesView(model, billing, parent);
    case Screen::notifications:
        return new NotificationsView(model, parent);
    case Screen::user:
        return new UserView(model, billing, parent);
    }
    // Reached only by a value that none of the cases name; a caller then gets null instead of a
    // widget.
    return nullptr;
}

// The parent may be null: SheetPresenter passes none and gives the result to its Sheet as content.
// Some kinds carry a payload, which is dereferenced without a check, so a MacSheet of such a kind
// must have been made with it.
QWidget* makeSheet(const MacSheet& sheet, AppModel& model, BillingModel& billing, QWidget* parent) {
    switch (sheet.kind()) {
    case MacSheet::Kind::plans:
        return new PlansSheet(model, billing, parent);
    case MacSheet::Kind::status:
        return new ServiceStatusSheet(billing, parent);
    case MacSheet::Kind::help:
        return new HelpSheet(parent);
    case MacSheet::Kind::downloads:
        return new DownloadsSheet(billing, parent);
    case MacSheet::Kind::checkout:
        // Needs the order inside the sheet value; a checkout value without one must not get here.
        return new CheckoutSheet(model, billing, *sheet.order(), parent);
    case MacSheet::Kind::billing:
        return new BillingSheet(model, billing, parent);
    case MacSheet::Kind::buyIP:
        return new IPClaimSheet(model, billing, *sheet.residential(), parent);
    case MacSheet::Kind::team:
        return new TeamSheet(model, billing, *sheet.teamPayload(), parent);
    case MacSheet::Kind::ipAccess:
        // The one kind that needs two payloads, both the dedicated IP and the team.
        return new IPAccessSheet(model, *sheet.dedicatedIP(), *sheet.teamPayload(), parent);
    }
    return nullptr;
}

QWidget* makeSignInScreen(AppModel& model, QWidget* parent) {
    return new SignInView(model, parent);
}

QWidget* makeOnboardingScreen(AppModel& model, QWidget* parent) {
    return new AllowVPNView(model, parent);
}

QWidget* makeUpdateRequiredScreen(AppModel& model, AppUpdateCheck& check, QWidget* parent) {
    return new UpdateRequiredView(model, check, parent);
}

QWidget* makeMoveToApplicationsScreen(QWidget* parent) {
    return new MoveToApplicationsView(parent);
}

QWidget* makeInvitePage(AppModel& model, QWidget* parent) {
    return new InviteView(model, parent);
}

} // namespace corvane
