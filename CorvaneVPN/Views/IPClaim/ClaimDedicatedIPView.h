#pragma once

#include "Kit/Sheet/SheetContent.h"

#include "Views/IPClaim/IPClaimDecisions.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace corvane {

class AppModel;
class PageReads;
class PageSheet;
class BillingModel;

// The sheet in which the user picks the country of a dedicated or residential IP: one the account
// already has a right to is leased at once; another one to buy goes on to the checkout.
class ClaimDedicatedIPView : public SheetContent {
    Q_OBJECT
public:
    ClaimDedicatedIPView(AppModel& model, BillingModel& billing, ClaimKind kind, QWidget* parent = nullptr);
    // The sheet that buys another IP (the router's buyIP sheet).
    ClaimDedicatedIPView(AppModel& model, BillingModel& billing, bool residential, QWidget* parent = nullptr);

    ClaimKind kind() const { return m_kind; }
    const std::optional<QString>& chosen() const { return m_chosen; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    bool steppingUp() const { return m_steppingUp; }

    // The main button's action, also run again once a step-up is confirmed.
    void claim();
    // The step-up sheet ended: confirmed (the lease is tried again) or closed without it.
    void finishStepUp(bool confirmed);

    static constexpr QSize kSize{480, 560};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Not tied to the sheet: a lease that succeeds still refreshes the account after it closed.
    static QCoro::Task<> lease(QPointer<ClaimDedicatedIPView> self, AppModel& model, ClaimKind kind,
                               QString code);
    void rebuild();
    void presentStepUp();

    AppModel& m_model;
    BillingModel& m_billing;
    ClaimKind m_kind;
    std::optional<QString> m_chosen;
    bool m_busy = false;
    bool m_steppingUp = false;
    std::optional<QString> m_error;
    QWidget* m_content = nullptr;
    PageSheet* m_stepUpSheet;
    PageReads* m_reads = nullptr;
};

// The name the router's sheet is known by.
using IPClaimSheet = ClaimDedicatedIPView;

} // namespace corvane
