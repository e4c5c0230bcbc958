#pragma once

#include <QWidget>

namespace corvane {

class AppModel;

// (The domain type ResidentialOffer is a location's offer; this is its section.)
// The section that offers a residential IP: its purchase when the account can buy one, else the plans.
class ResidentialOfferSection : public QWidget {
    Q_OBJECT
public:
    explicit ResidentialOfferSection(AppModel& model, QWidget* parent = nullptr);

private:
    AppModel& m_model;
};

} // namespace corvane
