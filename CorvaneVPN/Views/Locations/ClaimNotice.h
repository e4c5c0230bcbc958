#pragma once

class QWidget;

namespace corvane {

class AppModel;
class BillingModel;

// The claim notice of a page, while the account may place an IP now; a click shows the claim sheet
// of that kind over the page's window. Null when there is nothing to place, or without the billing
// model the sheet needs.
QWidget* claimNoticeFor(QWidget* page, AppModel& model, BillingModel* billing);

} // namespace corvane
