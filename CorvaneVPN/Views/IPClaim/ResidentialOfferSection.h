#pragma once

#include "Screens/IPClaim/IPClaimDecisions.h"

#include <QWidget>

namespace corvane {

class AppModel;
class CorvaneVPNButton;
class Text;

// (The domain type ResidentialOffer is a location's offer; this is its section.)
// The section that offers a residential IP: its purchase when the account can buy one, else the plans.
class ResidentialOfferSection : public QWidget {
    Q_OBJECT
public:
    // Showing the texts it is given; its button says actionClicked().
    explicit ResidentialOfferSection(QWidget* parent = nullptr);
    // Showing the account's offer as it is now, its button opening the purchase or the plans.
    explicit ResidentialOfferSection(AppModel& model, QWidget* parent = nullptr);

    void setTexts(const ResidentialOfferTexts& texts);

Q_SIGNALS:
    void actionClicked();

private:
    Text* m_title;
    Text* m_text;
    CorvaneVPNButton* m_button;
};

} // namespace corvane
