#include "Views/Account/AddonsCard.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Common/AccountComponents.h"
#include "Views/Common/ModelValues.h"

#include "Billing/MacSheets.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Support/PageReads.h"
#include "Model/AppModel.h"

#include <algorithm>

namespace corvane {

AddonsCardRows addonsCardRows(bool accessActive, bool isFree, const QList<Location>& locations) {
    if (!accessActive || isFree)
        return {};
    const bool residential = std::any_of(locations.begin(), locations.end(), [](const Location& location) {
        return location.residential.has_value();
    });
    return {true, residential};
}

AddonsCard::AddonsCard(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("addons-card"));
    Stack::vertical(this, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* reads = new PageReads(this, [this] { rebuild(); });
    reads->declare(model, AppValues::accessActive, AppValues::isFree, AppValues::locations);
    reads->refreshNow();
}

QWidget* AddonsCard::row(const QString& name, const QString& title, const QString& detail, bool residential) {
    auto* row = new QWidget;
    QHBoxLayout* layout =
        Stack::horizontal(row, kRowSpacing, Stack::Insets::symmetric(kHorizontalInset, kVerticalInset));
    layout->addWidget(new CardTitle(title, detail), 1, Qt::AlignVCenter);
    Stack::addFlexibleSpace(layout, kRowSpacing);
    auto* add = new CorvaneVPNButton(name, QStringLiteral("Add"),
                                     {CorvaneVPNButtonStyle::Variant::outline, kButtonHeight});
    connect(add, &CorvaneVPNButton::clicked, this,
            [this, residential] { windowSheets(this).setCurrent(MacSheet::buyIP(residential)); });
    layout->addWidget(add, 0, Qt::AlignVCenter);
    return row;
}

void AddonsCard::rebuild() {
    const AddonsCardRows rows = addonsCardRows(m_model.accessActive(), m_model.isFree(), m_model.locations());
    if (m_card && rows == m_shown)
        return;
    m_shown = rows;
    delete m_card;
    m_card = nullptr;
    setVisible(rows.visible);
    if (!rows.visible)
        return;
    auto* content = new QWidget;
    QVBoxLayout* column = Stack::vertical(content, 0);
    column->addWidget(row(QStringLiteral("add-dedicated-ip"), QStringLiteral("Dedicated IPs"),
                          QStringLiteral("Fixed addresses only you, or your team, use."), false));
    if (rows.residential) {
        column->addWidget(new RowDivider);
        column->addWidget(row(QStringLiteral("add-residential-ip"), QStringLiteral("Residential IPs"),
                              QStringLiteral("A home internet address, for sites that block VPNs."), true));
    }
    m_card = new Card(0, kRadius, content);
    layout()->addWidget(m_card);
}

} // namespace corvane
