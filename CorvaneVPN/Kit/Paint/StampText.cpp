#include "Kit/Paint/StampText.h"

#include <QEvent>

namespace corvane {

StampText::Sizes& StampText::sizes() const {
    // The shown text differs from the whole one only where it is cut to fit.
    const QString shown = QLabel::text();
    const QString key = shown == fullText() ? shown : fullText() + QChar(0) + shown;
    Sizes* found = m_sizes.object(key);
    if (found && found->font == font() && found->alignment == alignment() && found->wraps == wordWrap())
        return *found;
    auto* made = wordWrap()
                     ? new Sizes{font(), alignment(), true, wrappedHint(), wrappedLeast(), {}}
                     : new Sizes{font(), alignment(), false, Text::sizeHint(), Text::minimumSizeHint(), {}};
    m_sizes.insert(key, made);
    return *made;
}

// A wrapped text's own hints would shape it four times more, for widths the stamp never lays it at: it
// is always given its row's width and asked its height for that.
QSize StampText::wrappedHint() const {
    const QMargins m = contentsMargins();
    const int frame = m.left() + m.right() + 2 * margin();
    return {qMin(fontMetrics().averageCharWidth() * 80, maximumWidth()) + frame, wrappedLeast().height()};
}

QSize StampText::wrappedLeast() const {
    const QMargins m = contentsMargins();
    return {0, fontMetrics().height() + m.top() + m.bottom() + 2 * margin()};
}

QSize StampText::sizeHint() const {
    return sizes().hint;
}

QSize StampText::minimumSizeHint() const {
    return sizes().least;
}

int StampText::heightForWidth(int width) const {
    Sizes& known = sizes();
    for (const auto& [at, height] : known.heights)
        if (at == width)
            return height;
    const int height = Text::heightForWidth(width);
    known.heights.append({width, height});
    return height;
}

void StampText::changeEvent(QEvent* event) {
    Text::changeEvent(event);
    // Margins and styles measure otherwise; a font is told apart by each entry.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::ContentsRectChange)
        m_sizes.clear();
}

} // namespace corvane
