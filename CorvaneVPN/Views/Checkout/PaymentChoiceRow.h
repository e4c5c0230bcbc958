#pragma once

#include "Kit/Controls/AbstractButton.h"

namespace corvane {

// One way to pay: a selection mark, a title and a detail line; the whole row is the button.
class PaymentChoiceRow : public AbstractButton {
    Q_OBJECT
public:
    PaymentChoiceRow(const QString& objectName, const QString& title, const QString& detail, bool selected,
                     QWidget* parent = nullptr);

    bool selected() const { return m_selected; }

    static constexpr int kSpacing = 12;
    static constexpr int kHorizontalInset = 16;
    static constexpr int kVerticalInset = 12;
    static constexpr qreal kMarkSize = 16;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
};

} // namespace corvane
