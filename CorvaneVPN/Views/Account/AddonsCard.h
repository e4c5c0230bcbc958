#pragma once

#include <QWidget>

namespace corvane {

class AccountOverviewScreen;
class Card;
class RowDivider;

// The IP add-ons of a paid account, each with "Add", which opens the IP purchase sheet; nothing at
// all unless the screen offers them. Made once; the residential row shows when a location offers it.
class AddonsCard : public QWidget {
    Q_OBJECT
public:
    explicit AddonsCard(const AccountOverviewScreen& screen, QWidget* parent = nullptr);

    static constexpr qreal kRadius = 12;
    static constexpr int kRowSpacing = 12;
    static constexpr int kHorizontalInset = 20;
    static constexpr int kVerticalInset = 14;
    static constexpr int kButtonHeight = 32;

private:
    QWidget* row(const QString& name, const QString& title, const QString& detail, bool residential);

    RowDivider* m_divider;
    QWidget* m_residential;
};

} // namespace corvane
