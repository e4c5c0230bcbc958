#include "Kit/Text/Text.h"

#include "Kit/Text/TextBounds.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace corvane {

Text::Text(const QString& text, const TextStyle& style, QWidget* parent) : QLabel(parent), m_text(text) {
    setTextFormat(Qt::PlainText);
    setStyle(style);
}

Text::~Text() = default;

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
    m_shaped.clear();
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
        return labelHint();
    // The whole text's width, not the elided one's.
    const QFontMetricsF metrics(font());
    const QMargins m = contentsMargins();
    return {int(std::ceil(metrics.horizontalAdvance(m_text))) + m.left() + m.right() + 2 * margin(),
            labelHint().height()};
}

QSize Text::minimumSizeHint() const {
    if (m_style.elide == Qt::ElideNone || m_style.wrap)
        return labelLeast();
    return {0, labelLeast().height()};
}

int Text::heightForWidth(int width) const {
    const QString shown = QLabel::text();
    if (m_measured.shown != shown)
        m_measured = {shown, {}};
    auto& heights = m_measured.heights;
    const auto found = std::find_if(heights.begin(), heights.end(),
                                    [width](const auto& kept) { return kept.first == width; });
    if (found != heights.end())
        return found->second;
    const int height = measuredHeight(width);
    if (heights.size() == kKeptHeights)
        heights.removeLast();
    heights.prepend({width, height});
    return height;
}

int Text::measuredHeight(int width) const {
    if (!limitsLines())
        return labelHeightFor(width);
    const QMargins m = contentsMargins();
    const int inner = qMax(1, width - m.left() - m.right() - 2 * margin());
    const QFontMetrics metrics(font());
    const int whole = metrics.boundingRect(QRect(0, 0, inner, INT_MAX), Qt::TextWordWrap, m_text).height();
    const int limit = m_style.maxLines * metrics.lineSpacing() - metrics.leading();
    return qMin(whole, limit) + m.top() + m.bottom() + 2 * margin();
}

bool Text::measuresAsLabel() const {
    // Where QLabel adds an indent, a frame's or a buddy's mnemonic to the text's bounds, it measures.
    // A selectable text is a text control's, measured and painted by it.
    return textFormat() == Qt::PlainText && frameWidth() == 0 && indent() <= 0 && !buddy() &&
           !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) &&
           TextBounds::handles(QLabel::text());
}

// As QLabel sizes a plain text for a width (-1 for its hint: a wrapped text then tries narrower
// widths while it stays short).
QSize Text::labelSizeFor(TextBounds& bounds, int width) const {
    if (minimumWidth() > 0)
        width = std::max(width, minimumWidth());
    const QMargins m = contentsMargins();
    const QSize around(m.left() + m.right(), m.top() + m.bottom());
    const int extra = 2 * margin();
    const Qt::LayoutDirection direction = QLabel::text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int align =
        int(QStyle::visualAlignment(direction, alignment())) | (wordWrap() ? Qt::TextWordWrap : 0);
    // Without centring, as QLabel measures: it only wants the size.
    const int flags = align & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const QFontMetrics metrics = fontMetrics();
    const bool tryWidth = width < 0 && (align & Qt::TextWordWrap);
    if (tryWidth)
        width = std::min(metrics.averageCharWidth() * 80, maximumSize().width());
    else if (width < 0)
        width = 2000;
    width -= extra + around.width();
    QRect found = bounds.at(width, flags);
    if (tryWidth && found.height() < 4 * metrics.lineSpacing() && found.width() > width / 2)
        found = bounds.at(width / 2, flags);
    if (tryWidth && found.height() < 2 * metrics.lineSpacing() && found.width() > width / 4)
        found = bounds.at(width / 4, flags);
    return (QSize(found.width() + extra, found.height() + extra) + around).expandedTo(minimumSize());
}

bool Text::Hints::foundFor(const Text& text) const {
    return shown == text.QLabel::text() && font == text.font() &&
           align == (int(text.alignment()) | (text.wordWrap() ? Qt::TextWordWrap : 0)) &&
           margin == text.margin() && contents == text.contentsMargins() && minimum == text.minimumSize() &&
           maximumWidth == text.maximumWidth();
}

const Text::Hints& Text::hints() const {
    ensurePolished();
    if (m_hints && m_hints->foundFor(*this))
        return *m_hints;
    Hints made{QLabel::text(),
               font(),
               int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0),
               margin(),
               contentsMargins(),
               minimumSize(),
               maximumWidth(),
               {},
               {}};
    // QLabel's hint and least size: at its own width, on one line and at no width.
    TextBounds& bounds = shaped(font());
    made.hint = labelSizeFor(bounds, -1);
    made.least = {labelSizeFor(bounds, 0).width(),
                  std::min(labelSizeFor(bounds, QWIDGETSIZE_MAX).height(), made.hint.height())};
    m_hints = std::move(made);
    keepOnlyToPaint();
    return *m_hints;
}

QSize Text::labelHint() const {
    return measuresAsLabel() ? hints().hint : QLabel::sizeHint();
}

QSize Text::labelLeast() const {
    return measuresAsLabel() ? hints().least : QLabel::minimumSizeHint();
}

int Text::labelHeightFor(int width) const {
    if (!measuresAsLabel())
        return QLabel::heightForWidth(width);
    const int height = labelSizeFor(shaped(font()), width).height();
    keepOnlyToPaint();
    return height;
}

bool Text::keepsShapes() const {
    return isVisibleTo(window());
}

void Text::keepOnlyToPaint() const {
    // A text on a hidden page, which its stack measures too, is painted when that page shows, if
    // ever: shaped again then rather than held until.
    if (!keepsShapes())
        m_shaped.clear();
}

TextBounds& Text::shaped(const QFont& font) const {
    const QString& shown = QLabel::text();
    const auto found = std::find_if(m_shaped.begin(), m_shaped.end(), [&](const auto& kept) {
        return kept->text() == shown && kept->font() == font;
    });
    if (found != m_shaped.end())
        return **found;
    if (m_shaped.size() == kKeptShaped)
        m_shaped.pop_back();
    m_shaped.push_front(std::make_unique<TextBounds>(shown, font));
    return *m_shaped.front();
}

bool Text::paintsAsLabel() const {
    return measuresAsLabel() && isEnabled() && !QLabel::text().isRightToLeft() &&
           !testAttribute(Qt::WA_StyleSheet);
}

// As QLabel paints a plain text: in its contents less its margin, in the foreground role's brush.
void Text::paintEvent(QPaintEvent* event) {
    if (!paintsAsLabel()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    const int m = margin();
    const int flags = int(QStyle::visualAlignment(Qt::LeftToRight, alignment())) |
                      (wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextForceLeftToRight;
    TextBounds& bounds = shaped(painter.font());
    bounds.draw(painter, contentsRect().adjusted(m, m, -m, -m), flags);
    // On screen it shows one text and needs none of the others it measured; a stamp's, painted
    // row by row while hidden, keeps those of the rows still to paint.
    if (isVisible())
        m_shaped.clear();
    else
        m_shaped.remove_if([&](const auto& kept) { return kept.get() == &bounds; });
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
