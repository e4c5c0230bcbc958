#pragma once

#include "Kit/Sheet/SheetContent.h"

#include "Screens/IPClaim/IPClaimScreen.h"

#include <QHash>
#include <QWidget>

class QVBoxLayout;

namespace corvane {

class AppModel;
class BillingModel;
class CorvaneVPNButton;
class SelectableRow;
class Sheet;
class Text;

// The sheet in which the user picks the country of a dedicated or residential IP: one the account
// already has a right to is leased at once; another one to buy goes on to the checkout. Its widgets
// are made once and show what its screen says; a place keeps its row.
class ClaimDedicatedIPView : public SheetContent {
    Q_OBJECT
public:
    ClaimDedicatedIPView(AppModel& model, BillingModel& billing, ClaimKind kind, QWidget* parent = nullptr);
    // The sheet that buys another IP (the router's buyIP sheet).
    ClaimDedicatedIPView(AppModel& model, BillingModel& billing, bool residential, QWidget* parent = nullptr);

    IPClaimScreen* screen() const { return m_screen; }
    ClaimKind kind() const { return m_screen->kind(); }
    std::optional<QString> chosen() const { return m_screen->chosen(); }
    bool busy() const { return m_screen->busy(); }
    std::optional<QString> error() const { return m_screen->error(); }
    bool steppingUp() const { return m_screen->steppingUp(); }

    // The main button's action, also run again once a step-up is confirmed.
    void claim() { m_screen->claim(); }
    // The step-up sheet ended: confirmed (the lease is tried again) or closed without it.
    void finishStepUp(bool confirmed) { m_screen->finishStepUp(confirmed); }

    static constexpr QSize kSize{480, 560};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPlaces();
    void presentStepUp();

    AppModel& m_model;
    IPClaimScreen* m_screen;
    Sheet* m_stepUpSheet;
    QVBoxLayout* m_rows = nullptr;
    QHash<QString, SelectableRow*> m_rowOf;
    Text* m_none = nullptr;
};

// The name the router's sheet is known by.
using IPClaimSheet = ClaimDedicatedIPView;

} // namespace corvane
