#pragma once

#include "Billing/MacSheet.h"
#include "Notifications/Screen.h"

class QWidget;

namespace corvane {

class AppModel;
class AppUpdateCheck;
class BillingModel;

// The one place that knows which view shows each screen and sheet, so the shell composes pages
// without depending on each of them.
QWidget* makePage(Screen screen, AppModel& model, BillingModel& billing, QWidget* parent);
QWidget* makeSheet(const MacSheet& sheet, AppModel& model, BillingModel& billing, QWidget* parent);
QWidget* makeSignInScreen(AppModel& model, QWidget* parent);
QWidget* makeOnboardingScreen(AppModel& model, QWidget* parent);
QWidget* makeUpdateRequiredScreen(AppModel& model, AppUpdateCheck& check, QWidget* parent);
QWidget* makeMoveToApplicationsScreen(QWidget* parent);
// The invitations page, which the sidebar offers beside the screens.
QWidget* makeInvitePage(AppModel& model, QWidget* parent);

} // namespace corvane
