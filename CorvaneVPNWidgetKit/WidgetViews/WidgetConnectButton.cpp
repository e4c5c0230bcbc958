/*
 * Draws the whole button, shape and label, in paintEvent, while IntentButton holds the intent and
 * the text. The rendering mode is asked for at each paint and decides between a filled capsule and
 * an outline.
 */
#include "WidgetViews/WidgetConnectButton.h"

#include "WidgetViews/RenderingMode.h"
#include "WidgetViews/WidgetType.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"

#include <QHBoxLayout>
#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;

// The base gets an empty row because the label is painted from text() and not built as a child
// widget.
WidgetConnectButton::WidgetConnectButton(AnyIntent connect, QWidget* parent)
    : IntentButton(QStringLiteral("connect"), std::move(connect), Stack::row(0), parent) {
    setMinimumHeight(34);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(QStringLiteral("Connect"));
}

void WidgetConnectButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool fullColor = WidgetEnvironment::isFullColor(this);
    const QRectF shape = QRectF(rect());
    // Half the height rounds the ends fully: 17 at the minimum height of 34.
    const qreal radius = shape.height() / 2;
    QColor ink = P::foreground.resolved();
    if (fullColor) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(P::foreground.resolved());
        painter.drawRoundedRect(shape, radius, radius);
        // The label lies on a foreground fill here, so it needs the contrasting colour; the
        // outline branch keeps the foreground ink.
        ink = P::onPrimary.resolved();
    } else {
        QColor border = Look::pureWhite.resolved();
        border.setAlphaF(0.7);
        painter.setPen(QPen(border, 1.5));
        painter.setBrush(Qt::NoBrush);
        // The inset is half the 1.5 pen width, which keeps the stroke within the widget; at height
        // 34 the radius becomes 16.25.
        painter.drawRoundedRect(shape.adjusted(0.75, 0.75, -0.75, -0.75), radius - 0.75, radius - 0.75);
    }
    // Only the font of this style is used, as the pen set from ink colours the text.
    const TextStyle style = WidgetType::footnote(P::foreground, Font::Weight::semibold);
    painter.setFont(style.drawnFont());
    painter.setPen(ink);
    painter.drawText(rect(), int(Qt::AlignCenter), text());
}

} // namespace corvane
