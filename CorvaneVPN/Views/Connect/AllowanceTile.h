#pragma once

#include "Models/Account/Access.h"

#include <QWidget>

namespace corvane {

class PlainButton;
class Text;
class UsageBar;

// How much of the free data allowance is used: a usage line, a bar, and what is left and when it
// resets; near or past the limit it offers the plans.
class AllowanceTile : public QWidget {
    Q_OBJECT
public:
    explicit AllowanceTile(const DataAllowance& allowance, QWidget* parent = nullptr);

    void setAllowance(const DataAllowance& allowance);

    Text* usage() const { return m_usage; }
    Text* footnote() const { return m_footnote; }
    UsageBar* bar() const { return m_bar; }
    // Shown only near the limit.
    PlainButton* plansButton() const { return m_plans; }

    static constexpr int kSpacing = 6;
    static constexpr int kHorizontalInset = 14;
    static constexpr int kVerticalInset = 11;
    static constexpr qreal kRadius = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Text* m_usage;
    Text* m_footnote;
    UsageBar* m_bar;
    PlainButton* m_plans;
};

} // namespace corvane
