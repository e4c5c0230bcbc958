/*
 * Draws the free data tile and fills it from a DataAllowance. The constructor builds the children
 * empty and then calls setAllowance, the one place that writes their values, so first display and
 * later updates take the same path. The card behind them is painted by the tile itself.
 */
#include "Views/Connect/AllowanceTile.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Connect/ConnectLook.h"

#include "Billing/MacSheets.h"

#include "Color/Palette.h"
#include "Kit/Components/UsageBar.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

AllowanceTile::AllowanceTile(const DataAllowance& allowance, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("allowanceTile"));
    auto* stack = Stack::vertical(this, kSpacing, Stack::Insets::symmetric(kHorizontalInset, kVerticalInset));

    auto* top = Stack::row(0);
    m_usage = new Text(QString(), CorvaneType::compactValue());
    top->addWidget(m_usage);
    Stack::addFlexibleSpace(top, 8);
    m_plans = new PlainButton(QStringLiteral("allowanceSeePlans"), QStringLiteral("See Plans"));
    CorvaneType::smallLink().colored(Look::blueText).apply(m_plans);
    // The sheet router is looked up from this widget at click time, so the tile needs no router
    // when it is built.
    connect(m_plans, &QAbstractButton::clicked, this,
            [this] { windowSheets(this).setCurrent(MacSheet::plans()); });
    top->addWidget(m_plans);
    stack->addLayout(top);

    m_bar = new UsageBar(0, P::green);
    m_bar->setAccessibleName(QStringLiteral("Free data used"));
    stack->addWidget(m_bar);

    m_footnote = new Text(QString(), CorvaneType::caption().wrapping());
    stack->addWidget(m_footnote);
    // Must come last, since it writes to the usage line, button, bar and footnote created above.
    setAllowance(allowance);
}

// One set of figures drives the button, the bar's length and its colour, so the link to the plans
// and the amber bar appear together.
void AllowanceTile::setAllowance(const DataAllowance& allowance) {
    const AllowanceFigures figures = allowanceFigures(allowance);
    m_usage->setText(allowance.usageText());
    m_plans->setVisible(figures.nearLimit);
    m_bar->setFraction(figures.fraction);
    m_bar->setColor(allowanceColor(figures));
    m_footnote->setText(allowanceFootnote(allowance));
}

void AllowanceTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillRounded(painter, QRectF(rect()), kRadius, Shapes::resolved(Look::cardFill));
    // Drawn after the fill, which would otherwise cover the one-pixel border.
    Shapes::strokeRoundedInside(painter, QRectF(rect()), kRadius, 1, Shapes::resolved(P::border));
}

} // namespace corvane
