#include "Kit/Text/Text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>

namespace corvane {

Text::Text(const QString& text, const TextStyle& style, QWidget* parent) : QLabel(parent), m_text(text) {
    setTextFormat(Qt::PlainText);
    setStyle(style);
}

void Text::setText(const QString& text) {
    if (m_text == text)
        return;
    m_text = text;
    m_measured = {};
    showFitting();
    updateGeometry();
}

void Text::setStyle(const TextStyle& style) {
    m_style = style;
    m_measured = {};
    style.apply(this);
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

int Text::heightForWidth(int width) const {
    const QString shown = QLabel::text();
    if (m_measured.width != width || m_measured.shown != shown)
        m_measured = {width, measuredHeight(width), shown};
    return m_measured.height;
}

int Text::measuredHeight(int width) const {
    if (!limitsLines())
        return QLabel::heightForWidth(width);
    const QMargins m = contentsMargins();
    const int inner = qMax(1, width - m.left() - m.right() - 2 * margin());
    const QFontMetrics metrics(font());
    const int whole = metrics.boundingRect(QRect(0, 0, inner, INT_MAX), Qt::TextWordWrap, m_text).height();
    const int limit = m_style.maxLines * metrics.lineSpacing() - metrics.leading();
    return qMin(whole, limit) + m.top() + m.bottom() + 2 * margin();
}

QString Text::fittedLines(qreal width) const {
    QTextLayout layout(m_text, font());
    layout.beginLayout();
    QStringList lines;
    QString shown = m_text;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == m_style.maxLines - 1) {
            const QString rest = m_text.mid(line.textStart());
            if (layout.createLine().isValid()) {
                lines << QFontMetricsF(font()).elidedText(rest, Qt::ElideRight, width);
                shown = lines.join(QLatin1Char('\n'));
            }
            break;
        }
        lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return shown;
}

void Text::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    m_sized = true;
    showFitting();
}

void Text::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::ContentsRectChange)
        m_measured = {};
}

void Text::showFitting() {
    if (limitsLines()) {
        const QString shown = fittedLines(contentsRect().width());
        if (QLabel::text() != shown)
            QLabel::setText(shown);
        return;
    }
    if (m_style.elide == Qt::ElideNone || m_style.wrap) {
        QLabel::setText(m_text);
        return;
    }
    // The whole text until the first resize: eliding to the default width is work thrown away.
    if (!m_sized) {
        if (QLabel::text() != m_text)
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
