/*
 * Builds a card from the content SignInDecisions gives for one sign-in method and paints its own
 * rounded background. The constructor lays out the parts once, and afterwards only the hover state
 * changes the look, by way of a repaint. Clicks come from the button base class, so the parts
 * inside let the mouse through.
 */
#include "Views/SignIn/MethodCard.h"

#include "Screens/SignIn/SignInDecisions.h"

#include "Color/Palette.h"
#include "Kit/Components/IconTile.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

Color tileColour(SignInDecisions::MethodTint tint) {
    // There is no default case: blue breaks out to the final return, which also catches a value
    // outside the enum.
    switch (tint) {
    case SignInDecisions::MethodTint::green:
        return P::green;
    case SignInDecisions::MethodTint::amber:
        return Look::amberText;
    case SignInDecisions::MethodTint::violet:
        return P::violet;
    case SignInDecisions::MethodTint::blue:
        break;
    }
    return P::blue;
}

} // namespace

MethodCard::MethodCard(SecondFactorMethod method, QWidget* parent)
    : AbstractButton(QStringLiteral("methodCard-") + rawValue(method), parent), m_method(method) {
    const auto content = SignInDecisions::methodContent(method);
    setText(content.title);
    auto* row = Stack::horizontal(this, kSpacing, Stack::Insets::all(kPadding));
    auto* tile = new IconTile(content.symbol, tileColour(content.tint), kTile, this);
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tile, 0, Qt::AlignVCenter);
    auto* texts = Stack::column(kTextSpacing);
    m_title = new Text(content.title, CorvaneType::optionTitle(), this);
    m_subtitle = new Text(content.subtitle, CorvaneType::lead(), this);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    auto* chevron =
        new SymbolView(QStringLiteral("chevron.right"), {12, Font::Weight::medium}, P::mutedForeground, this);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    // Without this the labels and chevron could take the pointer events over them instead of the
    // card, as with the tile above.
    for (QWidget* child :
         {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_subtitle), static_cast<QWidget*>(chevron)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MethodCard::sizeHint() const {
    // The vertical policy is Fixed, so the layout's hint sets the card's height. It needs the
    // layout the constructor installs.
    return layout()->sizeHint();
}

void MethodCard::onStateChanged(State was) {
    // Only hover changes the fill, so other state changes ask for no repaint here; the base class
    // still hears of each one.
    if (was.testFlag(StateFlag::hovered) != state().testFlag(StateFlag::hovered))
        update();
    AbstractButton::onStateChanged(was);
}

void MethodCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape(rect());
    Shapes::fillRounded(painter, shape, kRadius,
                        Shapes::resolved(isHovered() ? Look::trackFill : Look::cardFill));
    Shapes::strokeRoundedInside(painter, shape, kRadius, 1, Shapes::resolved(P::border));
}

} // namespace corvane
