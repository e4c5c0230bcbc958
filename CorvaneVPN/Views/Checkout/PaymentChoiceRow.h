#pragma once

#include "Kit/Controls/AbstractButton.h"

namespace corvane {

class Text;

// One way to pay: a selection mark, a title and a detail line; the whole row is the button.
class PaymentChoiceRow : public AbstractButton {
    Q_OBJECT
public:
    explicit PaymentChoiceRow(const QString& objectName, QWidget* parent = nullptr);

    bool selected() const { return m_selected; }
    void setChoice(const QString& title, const QString& detail, bool selected);

    static constexpr int kSpacing = 12;
    static constexpr int kHorizontalInset = 16;
    static constexpr int kVerticalInset = 12;
    static constexpr qreal kMarkSize = 16;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
    QWidget* m_selectedMark;
    QWidget* m_emptyMark;
    Text* m_title;
    Text* m_detail;
};

} // namespace corvane
