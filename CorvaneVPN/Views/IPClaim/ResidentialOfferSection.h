#pragma once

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
    explicit ResidentialOfferSection(AppModel& model, QWidget* parent = nullptr);

    // Tells the offer again for the account as it is now.
    void refresh();

private:
    AppModel& m_model;
    Text* m_title;
    Text* m_text;
    CorvaneVPNButton* m_button;
};

} // namespace corvane
