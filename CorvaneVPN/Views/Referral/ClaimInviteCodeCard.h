#pragma once

#include "Screens/Referral/ReferralScreen.h"

#include <QWidget>

#include <optional>

class QLineEdit;

namespace corvane {

class CorvaneVPNButton;
class Text;

// "Have a friend's code?": a field for the code and a button that claims it, with the outcome
// underneath until the next claim. What is typed stays the field's; the claim reads it.
class ClaimInviteCodeCard : public QWidget {
    Q_OBJECT
public:
    explicit ClaimInviteCodeCard(ReferralScreen& screen, QWidget* parent = nullptr);

    void submit();
    bool busy() const { return m_screen.claimBusy(); }
    QLineEdit* field() const { return m_field; }
    std::optional<ReferralScreen::ClaimResult> result() const { return m_screen.claimResult(); }

private:
    void showButton();
    void showOutcome();

    ReferralScreen& m_screen;
    Text* m_explanation;
    QLineEdit* m_field;
    CorvaneVPNButton* m_button;
    Text* m_outcome;
};

} // namespace corvane
