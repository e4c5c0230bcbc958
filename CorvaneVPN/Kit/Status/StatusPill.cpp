/*
 * Measures and paints a one-line label on a rounded fill, looking its colours up by tone at each
 * paint. The size hint adds the same insets, dot and gap that painting takes off again, so the two
 * must change together. Text and tone can be replaced later, while the dot is settled at
 * construction.
 */
#include "Kit/Status/StatusPill.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Type/Font.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace corvane {

namespace P = Corvane::Palette;
using Tone = StatusPill::Tone;

StatusPill::ToneColors StatusPill::colors(Tone tone) {
    switch (tone) {
    case Tone::green:
        return {P::greenText, P::greenTint, P::green};
    case Tone::coral:
        return {P::coralText, P::coralTint, P::coral};
    case Tone::amber:
        // The dot is the application's amber, the text the palette's.
        return {P::amberText, P::amberTint, Look::amberText};
    case Tone::blue:
        return {P::blueText, P::blueTint, P::blue};
    case Tone::neutral:
        return {P::mutedForeground, Look::trackFill, P::mutedForeground};
    }
    // Reached just by a value outside the enumeration, which then looks neutral.
    return {P::mutedForeground, Look::trackFill, P::mutedForeground};
}

// Kept by hand: a new tone has to be added here as well as to the switch in colors().
QList<Tone> allTones() {
    return {Tone::green, Tone::coral, Tone::amber, Tone::blue, Tone::neutral};
}

StatusPill::StatusPill(const QString& text, Tone tone, bool dot, QWidget* parent)
    : QWidget(parent), m_text(text), m_tone(tone), m_dot(dot) {
    setFont(Font::corvane(kFontSize, Font::Weight::medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatusPill::setContent(const QString& text, Tone tone) {
    if (text == m_text && tone == m_tone)
        return;
    m_text = text;
    m_tone = tone;
    // The text decides the width, so the layout has to ask for the hint again; a repaint alone
    // would keep the old size.
    updateGeometry();
    update();
}

QSize StatusPill::sizeHint() const {
    const QFontMetricsF metrics(font());
    // A text 40.3 wide gives 41 + 16 = 57, and a dot adds 6 + 5 for 68.
    qreal width = std::ceil(metrics.horizontalAdvance(m_text)) + 2 * kHorizontalInset;
    if (m_dot)
        width += kDotSize + kSpacing;
    const qreal height = std::max<qreal>(std::ceil(metrics.height()), kDotSize) + 2 * kVerticalInset;
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void StatusPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto tone = colors(m_tone);
    const QRectF shape(rect());
    Shapes::fillRounded(painter, shape, kRadius, Shapes::resolved(tone.fill));
    QRectF content = shape.adjusted(kHorizontalInset, kVerticalInset, -kHorizontalInset, -kVerticalInset);
    if (m_dot) {
        const QRectF dot(content.left(), content.center().y() - kDotSize / 2, kDotSize, kDotSize);
        Shapes::fillEllipse(painter, dot, Shapes::resolved(tone.dot));
        // The text starts 11 past the inset, the same amount sizeHint() added for the dot.
        content.setLeft(dot.right() + kSpacing);
    }
    painter.setFont(font());
    painter.setPen(tone.text.resolved());
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

} // namespace corvane
