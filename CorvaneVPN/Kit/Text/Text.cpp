#include "Kit/Text/Text.h"

#include "Color/ForegroundColor.h"

#include <QFontMetricsF>

#include <cmath>

namespace corvane {

TextStyle TextStyle::corvane(qreal size, Font::Weight weight, Color color) {
    TextStyle style;
    style.font = Font::corvane(size, weight);
    style.color = color;
    return style;
}

TextStyle& TextStyle::tracking(qreal points) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, points);
    return *this;
}

TextStyle& TextStyle::upper() {
    uppercase = true;
    return *this;
}

TextStyle& TextStyle::wrapping() {
    wrap = true;
    return *this;
}

TextStyle& TextStyle::eliding(Qt::TextElideMode mode) {
    elide = mode;
    return *this;
}

TextStyle& TextStyle::aligned(Qt::Alignment value) {
    alignment = value;
    return *this;
}

Text::Text(const QString& text, const TextStyle& style, QWidget* parent) : QLabel(parent), m_text(text) {
    setTextFormat(Qt::PlainText);
    setStyle(style);
}

void Text::setText(const QString& text) {
    if (m_text == text)
        return;
    m_text = text;
    showFitting();
    updateGeometry();
}

void Text::setStyle(const TextStyle& style) {
    m_style = style;
    QFont font = style.font;
    font.setCapitalization(style.uppercase ? QFont::AllUppercase : QFont::MixedCase);
    setFont(font);
    setForegroundColor(this, style.color);
    setAlignment(style.alignment);
    setWordWrap(style.wrap);
    QSizePolicy policy = sizePolicy();
    // A wrapping text takes all the height its lines need; an eliding one can be squeezed.
    policy.setVerticalPolicy(style.wrap ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    setSizePolicy(policy);
    showFitting();
    updateGeometry();
}

QSize Text::sizeHint() const {
    if (m_style.elide == Qt::ElideNone || m_style.wrap)
        return QLabel::sizeHint();
    // The whole text's width, not the elided one's.
    const QFontMetricsF metrics(font());
    const QMargins m = contentsMargins();
    return {int(std::ceil(metrics.horizontalAdvance(m_text))) + m.left() + m.right() + 2 * margin(),
            QLabel::sizeHint().height()};
}

QSize Text::minimumSizeHint() const {
    if (m_style.elide == Qt::ElideNone || m_style.wrap)
        return QLabel::minimumSizeHint();
    return {0, QLabel::minimumSizeHint().height()};
}

void Text::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showFitting();
}

void Text::showFitting() {
    if (m_style.elide == Qt::ElideNone || m_style.wrap) {
        QLabel::setText(m_text);
        return;
    }
    const QFontMetricsF metrics(font());
    const QString shown = metrics.horizontalAdvance(m_text) <= contentsRect().width()
                              ? m_text
                              : metrics.elidedText(m_text, m_style.elide, contentsRect().width());
    if (QLabel::text() != shown)
        QLabel::setText(shown);
}

} // namespace corvane
