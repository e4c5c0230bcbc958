#pragma once

#include "Screens/Plans/PlansScreen.h"

#include "Kit/Primitives/Card.h"

#include <QList>

class QVBoxLayout;
class QWidget;

namespace corvane {

class CorvaneVPNButton;
class PlainButton;
class StatusPill;
class Text;

// One plan's card on the plans sheet: made once for its plan and updated in place.
class PlanCardView : public Card {
    Q_OBJECT
public:
    PlanCardView(PlansScreen& screen, const QString& planCode, QWidget* parent = nullptr);

    void showItem(const PlanShown& shown);

private:
    void showFeatures(const QStringList& features);

    PlansScreen& m_screen;
    QString m_code;
    PlansSheetTexts::MainButton::Action m_action = PlansSheetTexts::MainButton::Action::none;
    Text* m_name;
    StatusPill* m_current;
    Text* m_tagline;
    QWidget* m_price;
    Text* m_amount;
    Text* m_period;
    Text* m_notSold;
    QVBoxLayout* m_features;
    QList<Text*> m_featureTexts;
    CorvaneVPNButton* m_main;
    PlainButton* m_trial;
};

} // namespace corvane
