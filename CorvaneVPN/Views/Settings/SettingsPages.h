#pragma once

class QWidget;

namespace corvane {

class AppModel;
class BillingModel;

// The protection and About tabs.
QWidget* makeProtectionSettingsPage(AppModel& model, QWidget* parent);
QWidget* makeAboutSettingsPage(AppModel& model, BillingModel& billing, QWidget* parent);

} // namespace corvane
