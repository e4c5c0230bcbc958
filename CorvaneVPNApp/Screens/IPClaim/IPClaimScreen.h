#pragma once

#include "Screens/IPClaim/IPClaimDecisions.h"
#include "Screens/ScreenModel.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;
class BillingModel;

// One place the sheet offers, as its row shows it.
struct ClaimPlace {
    QString code;
    QString name;
    QString detail;
    QString countryCode;
    bool chosen = false;
    bool operator==(const ClaimPlace&) const = default;
};

// What the claim sheet shows: the places a dedicated or residential IP of its kind may go, the one
// chosen, the main button, and why the last claim failed; and its flow: a kind the account has a
// right to is leased at once (again once a step-up is confirmed), a kind to buy goes on to the
// checkout.
class IPClaimScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(QList<ClaimPlace> places READ places NOTIFY placesChanged)
    Q_PROPERTY(std::optional<QString> chosen READ chosen NOTIFY chosenChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString mainLabel READ mainLabel NOTIFY mainLabelChanged)
    Q_PROPERTY(bool canClaim READ canClaim NOTIFY canClaimChanged)
    Q_PROPERTY(std::optional<QString> error READ error NOTIFY errorChanged)
public:
    IPClaimScreen(AppModel& model, BillingModel& billing, ClaimKind kind, QObject* parent = nullptr);

    ClaimKind kind() const { return m_kind; }
    ClaimTexts texts() const { return claimTexts(m_kind); }

    QList<ClaimPlace> places() const { return m_places; }
    std::optional<QString> chosen() const { return m_chosen; }
    // A lease under way.
    bool busy() const { return m_busy; }
    QString mainLabel() const { return m_mainLabel; }
    bool canClaim() const { return m_canClaim; }
    // The sentence under the list; the choice stays.
    std::optional<QString> error() const { return m_error; }
    // The service asked who the person is; the step-up shows until it ends.
    bool steppingUp() const { return m_steppingUp; }

    void choose(const QString& code);
    // The main button's action.
    void claim();
    // The step-up ended: confirmed (the lease is tried again) or closed without it.
    void finishStepUp(bool confirmed);

Q_SIGNALS:
    void placesChanged();
    void chosenChanged();
    void busyChanged();
    void mainLabelChanged();
    void canClaimChanged();
    void errorChanged();
    // What the sheet shows next, which only a view can: the checkout, the step-up, its own end.
    void checkoutRequested(const corvane::CheckoutOrder& order);
    void stepUpRequired();
    void claimed();

private:
    void update() override;
    QCoro::Task<> lease(QString code);

    AppModel& m_model;
    BillingModel& m_billing;
    const ClaimKind m_kind;
    bool m_steppingUp = false;

    Q_OBJECT_BINDABLE_PROPERTY(IPClaimScreen, QList<ClaimPlace>, m_places, &IPClaimScreen::placesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(IPClaimScreen, std::optional<QString>, m_chosen, &IPClaimScreen::chosenChanged)
    Q_OBJECT_BINDABLE_PROPERTY(IPClaimScreen, bool, m_busy, &IPClaimScreen::busyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(IPClaimScreen, QString, m_mainLabel, &IPClaimScreen::mainLabelChanged)
    Q_OBJECT_BINDABLE_PROPERTY(IPClaimScreen, bool, m_canClaim, &IPClaimScreen::canClaimChanged)
    Q_OBJECT_BINDABLE_PROPERTY(IPClaimScreen, std::optional<QString>, m_error, &IPClaimScreen::errorChanged)
};

} // namespace corvane
