#pragma once

#include "Billing/BillingDetails.h"
#include "Billing/Checkout.h"
#include "Billing/WebPayments.h"
#include "Models/Account/Subscription.h"
#include "Models/Account/User.h"
#include "Models/Plans/Plan.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the plans sheet shows and which order a button makes, from the account and the catalogue.
namespace corvane::PlansSheetTexts {

// Billed by a mobile store; such a subscription is changed only there.
bool isStoreBilled(const std::optional<Subscription>& subscription);
// The subscription this sheet can switch: active and billed on the web.
std::optional<Subscription> changeableSubscription(const std::optional<Subscription>& subscription);
bool purchasesBlocked(const std::optional<Subscription>& subscription,
                      const std::optional<WebPayments>& webPayments);

QString title(const std::optional<Subscription>& changeable);
inline const QString subtitle = QStringLiteral("Every plan has every location, the kill switch and no logs.");
inline const QString storeNotice = QStringLiteral("Your plan is billed by the App Store, so change it in the "
                                                  "CorvaneVPN app on your iPhone or in your Apple "
                                                  "ID's subscriptions.");

// Everything the cards depend on besides the plan.
struct Situation {
    std::optional<Subscription> subscription;
    std::optional<User> user;
    std::optional<WebPayments> webPayments;
    BillingInterval interval = BillingInterval::month;
    QString currency = QStringLiteral("USD");
    bool busy = false;
};

struct MainButton {
    enum class Action { none, choose, switchPlan };
    // The look of the button: outlined, or the call to action of the recommended plan.
    enum class Variant { outline, cta };
    QString text;
    Variant variant = Variant::outline;
    bool enabled = false;
    Action action = Action::none;
    bool operator==(const MainButton&) const = default;
};

struct PlanCard {
    bool current = false;
    // The amount and its period ("/mo", "/yr", with " per member" for Teams); none without a price.
    std::optional<QString> amount;
    QString period;
    MainButton button;
    std::optional<QString> trialLink;
    bool trialEnabled = false;
    bool operator==(const PlanCard&) const = default;
};
inline const QString notSold = QStringLiteral("Not sold in this currency");

PlanCard card(const Plan& plan, const Situation& situation);

// The checkout a button opens.
CheckoutOrder chooseOrder(const Plan& plan, BillingInterval interval, const QString& currency);
CheckoutOrder trialOrder(const Plan& plan, const QString& currency);
CheckoutOrder changeOrder(const Plan& plan, BillingInterval interval,
                          const std::optional<Subscription>& changeable, const QString& currency);

// What a priced switch leads to: paying now at checkout, or confirming a change that costs nothing
// now, at the next renewal or at once.
enum class SwitchStep { checkout, confirmAtRenewal, confirmNow };
SwitchStep switchStep(const PlanChangePreview& preview);

struct Confirmation {
    QString title;
    QString message;
    QString button;
    bool operator==(const Confirmation&) const = default;
};
Confirmation confirmation(const Plan& plan, const PlanChangePreview& preview,
                          const std::optional<Subscription>& changeable);

inline const QString previewFailed = QStringLiteral("Couldn't price that change. Try again.");
inline const QString scheduleFailed = QStringLiteral("Couldn't schedule the change. Try again.");

} // namespace corvane::PlansSheetTexts
