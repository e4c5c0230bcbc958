#pragma once

#include "Screens/Onboarding/AllowVPNDecisions.h"

#include <QWidget>

class QLabel;

namespace corvane {

// One numbered step: a badge (filled while active, a ring otherwise) and one paragraph of the
// step's lead in semibold followed by its detail.
class StepRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBadgeSize = 26;
    static constexpr int kSpacing = 16;

    StepRow(AllowVPNDecisions::Step step, QWidget* parent = nullptr);

    const AllowVPNDecisions::Step& step() const { return m_step; }
    // The badge keeps its number; the texts and whether it is the active step change in place.
    void setStep(const AllowVPNDecisions::Step& step);
    // The paragraph as shown, without markup.
    QString text() const;

private:
    void showText();

    AllowVPNDecisions::Step m_step;
    QWidget* m_badge;
    QLabel* m_text;
};

} // namespace corvane
