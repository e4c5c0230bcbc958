#pragma once

#include "Screens/Plans/PlansSheetTexts.h"
#include "Screens/ScreenModel.h"

#include "Billing/Checkout.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;
class BillingModel;

// One plan's card as decided for it.
struct PlanShown {
    Plan plan;
    PlansSheetTexts::PlanCard card;
    bool operator==(const PlanShown&) const = default;
};

// What the plans sheet shows: the plans for the chosen interval and currency, the notices that
// block buying, a failure; and its flows: loading the catalogue, choosing, trying and switching a
// plan. Purchases and changes charged now are asked of the checkout; a change that costs nothing
// now is asked to be confirmed first.
class PlansScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(BillingInterval interval READ interval NOTIFY intervalChanged)
    Q_PROPERTY(QString currency READ currency NOTIFY currencyChanged)
    Q_PROPERTY(bool changing READ changing NOTIFY changingChanged)
    Q_PROPERTY(bool storeBilled READ storeBilled NOTIFY storeBilledChanged)
    Q_PROPERTY(std::optional<QString> pausedNotice READ pausedNotice NOTIFY pausedNoticeChanged)
    Q_PROPERTY(std::optional<QString> error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QList<PlanShown> plans READ plans NOTIFY plansChanged)
public:
    PlansScreen(AppModel& model, BillingModel& billing, QObject* parent = nullptr);

    // "Choose a plan", or "Change your plan" over a subscription this sheet can switch.
    QString title() const { return m_title; }
    BillingInterval interval() const { return m_interval; }
    QString currency() const { return m_currency; }
    // A running web subscription is switched in its own currency: there is no currency to pick.
    bool changing() const { return m_changing; }
    bool storeBilled() const { return m_storeBilled; }
    // The service's words while web payments are paused.
    std::optional<QString> pausedNotice() const { return m_pausedNotice; }
    // The last switch's failure, else the catalogue's.
    std::optional<QString> error() const { return m_error; }
    // No plans yet and no failure.
    bool loading() const { return m_loading; }
    // A switch is being priced.
    bool busy() const { return m_busy; }
    QList<PlanShown> plans() const { return m_plans; }

    // Loads the catalogue, then takes its currency and the subscription's interval; `loaded` says
    // when they are applied.
    void load();
    void setInterval(BillingInterval interval);
    void setCurrency(const QString& currency);
    void choose(const QString& planCode);
    void trial(const QString& planCode);
    // Prices the switch to a plan: a change charged now goes to the checkout, one that costs
    // nothing now is put to the person first.
    void switchTo(const QString& planCode);
    // The person agreed to the change last put to them.
    void confirmSwitch();

Q_SIGNALS:
    void titleChanged();
    void intervalChanged();
    void currencyChanged();
    void changingChanged();
    void storeBilledChanged();
    void pausedNoticeChanged();
    void errorChanged();
    void loadingChanged();
    void busyChanged();
    void plansChanged();

    void loaded();
    void checkoutRequested(const CheckoutOrder& order);
    void confirmationRequested(const PlansSheetTexts::Confirmation& confirmation);
    // The change is scheduled: the sheet is done.
    void closeRequested();

private:
    struct Change {
        QString planCode;
        BillingInterval interval;
    };

    void update() override;
    std::optional<Plan> listed(const QString& code) const;
    QCoro::Task<> loadCatalogue();
    QCoro::Task<> previewSwitch(Plan chosen, BillingInterval interval);
    QCoro::Task<> applyChange(QString planCode, BillingInterval interval);

    AppModel& m_model;
    BillingModel& m_billing;
    // The failure of the last switch; the catalogue's own failure is the billing model's.
    std::optional<QString> m_switchError;
    std::optional<Change> m_proposed;

    Q_OBJECT_BINDABLE_PROPERTY(PlansScreen, QString, m_title, &PlansScreen::titleChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(PlansScreen, BillingInterval, m_interval, BillingInterval::month,
                                         &PlansScreen::intervalChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(PlansScreen, QString, m_currency, QStringLiteral("USD"),
                                         &PlansScreen::currencyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PlansScreen, bool, m_changing, &PlansScreen::changingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PlansScreen, bool, m_storeBilled, &PlansScreen::storeBilledChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PlansScreen, std::optional<QString>, m_pausedNotice,
                               &PlansScreen::pausedNoticeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PlansScreen, std::optional<QString>, m_error, &PlansScreen::errorChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PlansScreen, bool, m_loading, &PlansScreen::loadingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PlansScreen, bool, m_busy, &PlansScreen::busyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PlansScreen, QList<PlanShown>, m_plans, &PlansScreen::plansChanged)
};

} // namespace corvane
