/*
 * Lays out a clickable card as a row of tile, text column and chevron, and paints its rounded
 * background by the button's hover state. A state change only schedules a repaint; the paint then
 * reads the hover state afresh, so no colour is stored. Both size hints come from the layout that
 * the constructor installs.
 */
#include "Views/TwoFactor/OptionCard.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/BorderOverlay.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QLayout>
#include <QPainter>

namespace corvane {

OptionCard::OptionCard(const QString& objectName, QWidget* tile, const QString& title, const QString& detail,
                       QWidget* parent)
    : AbstractButton(objectName, parent), m_title(new Text(title, CorvaneType::optionTitle())),
      m_detail(new Text(detail, CorvaneType::lead().wrapping())) {
    setText(title);
    // Takes the width it is offered but keeps the height of sizeHint().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QHBoxLayout* row = Stack::horizontal(this, kSpacing, Stack::Insets::all(kInset));
    // The pointer passes through the tile, so a press on it lands on the card itself.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tile, 0, Qt::AlignVCenter);
    QVBoxLayout* lines = Stack::column(kLineSpacing);
    lines->addWidget(m_title);
    lines->addWidget(m_detail);
    // Only the text column has a stretch, so it takes the spare width and pushes the chevron to
    // the far edge.
    row->addLayout(lines, 1);
    auto* chevron =
        new SymbolView(QStringLiteral("chevron.right"), SymbolStyle{kChevronSize, Font::Weight::medium},
                       Corvane::Palette::mutedForeground);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    for (QWidget* child :
         {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_detail), static_cast<QWidget*>(chevron)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    new BorderOverlay(this, kRadius, 1, Corvane::Palette::border);
}

QSize OptionCard::sizeHint() const {
    return layout()->sizeHint();
}

QSize OptionCard::minimumSizeHint() const {
    return layout()->minimumSize();
}

void OptionCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Shapes::fillRounded(painter, QRectF(rect()), kRadius,
                        Shapes::resolved(isHovered() ? Look::trackFill : Look::cardFill));
}

void OptionCard::onStateChanged(State was) {
    AbstractButton::onStateChanged(was);
    update();
}

} // namespace corvane
