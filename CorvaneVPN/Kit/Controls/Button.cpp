/*
 * Sizes and paints a labelled button from its style, its text and an optional symbol. A press
 * changes the state in the base class, which calls onStateChanged; that sends the spring towards
 * its new end, and paintEvent derives the opacity and scale from the spring's current value. The
 * size hint and the painting share labelWidth, so both measure the label alike.
 */
#include "Kit/Controls/Button.h"

#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace corvane {

CorvaneVPNButton::CorvaneVPNButton(const QString& objectName, const QString& text,
                                   CorvaneVPNButtonStyle style, QWidget* parent)
    : AbstractButton(objectName, parent), m_style(style), m_pressed(this) {
    setText(text);
    setFont(m_style.font());
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void CorvaneVPNButton::setButtonStyle(CorvaneVPNButtonStyle style) {
    if (m_style == style)
        return;
    m_style = style;
    setFont(m_style.font());
    updateGeometry();
    update();
}

void CorvaneVPNButton::setSymbol(std::optional<LabelSymbol> symbol) {
    if (m_symbol == symbol)
        return;
    m_symbol = std::move(symbol);
    updateGeometry();
    update();
}

void CorvaneVPNButton::setForeground(std::optional<Color> color) {
    if (m_foreground == color)
        return;
    m_foreground = color;
    update();
}

qreal CorvaneVPNButton::labelWidth() const {
    // Rounded up, so that a lost fraction of a pixel does not elide the text at the button's own
    // preferred width.
    qreal width = std::ceil(QFontMetricsF(font()).horizontalAdvance(text()));
    if (m_symbol)
        width += SymbolStyle{m_symbol->pointSize, Font::Weight::medium}.boxSide() + kSymbolSpacing;
    return width;
}

QSize CorvaneVPNButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    const qreal width = labelWidth() + 2 * m_style.sideInset();
    // The style's height is a minimum: a font taller than that makes the button grow.
    const qreal height = std::max(m_style.height, std::ceil(metrics.height()));
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QSize CorvaneVPNButton::minimumSizeHint() const {
    // Only the insets are kept, 28 wide at a height of 36, so a layout may squeeze the label and
    // paintEvent elides it.
    return {int(std::ceil(2 * m_style.sideInset())), sizeHint().height()};
}

void CorvaneVPNButton::onStateChanged(State was) {
    // Hover and enabled changes also arrive here; only a flip of the pressed flag may redirect the
    // spring.
    if (was.testFlag(StateFlag::pressed) != state().testFlag(StateFlag::pressed))
        m_pressed.animateTo(isDown() ? 1 : 0, Curves::pressedSpring());
    AbstractButton::onStateChanged(was);
}

QPainterPath CorvaneVPNButton::hitShape() const {
    return Shapes::roundedRect(QRectF(rect()), m_style.cornerRadius());
}

void CorvaneVPNButton::paintEvent(QPaintEvent*) {
    const qreal amount = m_pressed.value();
    // At a spring value of 1 the opacity is 0.85 and the scale 0.98; halfway they are 0.925 and
    // 0.99.
    const qreal opacity = 1 + (CorvaneVPNButtonStyle::kPressedOpacity - 1) * amount;
    const qreal scale = 1 + (CorvaneVPNButtonStyle::kPressedScale - 1) * amount;
    const auto colors = m_style.colors(isEnabled());

    // The pressed fade applies to the button as a whole, so it is drawn on a layer first.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: at a ratio of 2, a 100 by 36 button gets a 200 by 72 image. Setting
    // the ratio on the image lets the painting below stay in widget coordinates.
    QImage layer(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);

        const QRectF shape(rect());
        const qreal radius = m_style.cornerRadius();
        if (colors.fill)
            Shapes::fillRounded(painter, shape, radius,
                                Shapes::resolved(colors.fill->color, colors.fill->opacity));
        if (colors.border)
            Shapes::strokeRoundedInside(painter, shape, radius, CorvaneVPNButtonStyle::kBorderWidth,
                                        Shapes::resolved(colors.border->color, colors.border->opacity));

        painter.setFont(font());
        const QColor foreground = m_foreground.value_or(colors.foreground).resolved();
        painter.setPen(foreground);
        QRectF label = shape.adjusted(m_style.sideInset(), 0, -m_style.sideInset(), 0);
        if (m_symbol) {
            const SymbolStyle symbolStyle{m_symbol->pointSize, Font::Weight::medium};
            const qreal side = symbolStyle.boxSide();
            // A label wider than the room between the insets is cut to that room, and the text
            // alone gives way. With 80 available, a label of 100 and a symbol box of 20, the text
            // gets 80 - 20 - 8 = 52.
            const qreal used = std::min(labelWidth(), label.width());
            const qreal left = label.left() + (label.width() - used) / 2;
            const qreal symbolLeft = m_symbol->trailing ? left + used - side : left;
            symbolStyle.paint(painter, QRectF(symbolLeft, shape.center().y() - side / 2, side, side),
                              m_symbol->name, foreground);
            label = QRectF(m_symbol->trailing ? left : left + side + kSymbolSpacing, shape.top(),
                           used - side - kSymbolSpacing, shape.height());
        }
        const QString shown = QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, label.width());
        painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
    QPainter painter(this);
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(0, 0), layer);
}

} // namespace corvane
