#pragma once

#include "Screens/IPClaim/IPClaimDecisions.h"

#include <QWidget>

namespace corvane {

class CorvaneVPNButton;
class Text;

// (The domain type ResidentialOffer is a location's offer; this is its section.)
// The section that offers a residential IP: its purchase when the account can buy one, else the plans.
// It shows the texts it is given; what its button opens is for the page to decide.
class ResidentialOfferSection : public QWidget {
    Q_OBJECT
public:
    explicit ResidentialOfferSection(QWidget* parent = nullptr);

    void setTexts(const ResidentialOfferTexts& texts);

Q_SIGNALS:
    void actionClicked();

private:
    Text* m_title;
    Text* m_text;
    CorvaneVPNButton* m_button;
};

} // namespace corvane
