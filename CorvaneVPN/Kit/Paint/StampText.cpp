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
    auto* made = new Sizes{font(), alignment(), wordWrap(), Text::sizeHint(), Text::minimumSizeHint(), {}};
    m_sizes.insert(key, made);
    return *made;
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
