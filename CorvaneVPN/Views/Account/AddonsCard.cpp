/*
 * Builds a card of two purchase rows and keeps it in step with the account screen's add-on state.
 * The constructor makes both rows once through row(), then binds them to addonsChanged, so later
 * changes only show or hide widgets that already exist. A click on a row's button asks the
 * window's sheets to open the IP purchase sheet for that row's kind.
 */
#include "Views/Account/AddonsCard.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Common/AccountComponents.h"

#include "Billing/MacSheets.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Support/Shows.h"
#include "Screens/Account/AccountOverviewScreen.h"

namespace corvane {

AddonsCard::AddonsCard(const AccountOverviewScreen& screen, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("addons-card"));
    Stack::vertical(this, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* content = new QWidget;
    QVBoxLayout* column = Stack::vertical(content, 0);
    column->addWidget(row(QStringLiteral("add-dedicated-ip"), QStringLiteral("Dedicated IPs"),
                          QStringLiteral("Fixed addresses only you, or your team, use."), false));
    // Kept as a member, like the residential row, because the callback bound at the end
    // dereferences both: they must be set before that binding is made.
    m_divider = new RowDivider;
    column->addWidget(m_divider);
    m_residential = row(QStringLiteral("add-residential-ip"), QStringLiteral("Residential IPs"),
                        QStringLiteral("A home internet address, for sites that block VPNs."), true);
    column->addWidget(m_residential);
    layout()->addWidget(new Card(0, kRadius, content));
    shows(this, &screen, &AccountOverviewScreen::addonsChanged, &AccountOverviewScreen::addons,
          [](AddonsCard* card, const AddonsCardRows& rows) {
              card->setVisible(rows.visible);
              // The divider goes with the residential row, so no line is left hanging under the
              // dedicated one.
              card->m_divider->setVisible(rows.residential);
              card->m_residential->setVisible(rows.residential);
          });
}

QWidget* AddonsCard::row(const QString& name, const QString& title, const QString& detail, bool residential) {
    auto* row = new QWidget;
    QHBoxLayout* layout =
        Stack::horizontal(row, kRowSpacing, Stack::Insets::symmetric(kHorizontalInset, kVerticalInset));
    layout->addWidget(new CardTitle(title, detail), 1, Qt::AlignVCenter);
    Stack::addFlexibleSpace(layout, kRowSpacing);
    auto* add = new CorvaneVPNButton(name, QStringLiteral("Add"),
                                     {CorvaneVPNButtonStyle::Variant::outline, kButtonHeight});
    // The flag is captured by value, since the parameter is gone by the time of a click.
    connect(add, &CorvaneVPNButton::clicked, this,
            [this, residential] { windowSheets(this).setCurrent(MacSheet::buyIP(residential)); });
    layout->addWidget(add, 0, Qt::AlignVCenter);
    return row;
}

} // namespace corvane
