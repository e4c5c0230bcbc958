#pragma once

#include "Color/Color.h"
#include "Color/Palette.h"
#include "Type/Font.h"

#include <QFont>
#include <QLabel>

namespace corvane {

// How a kit text is set: font (letter spacing included), colour, case and line handling.
struct TextStyle {
    QFont font;
    Color color = Corvane::Palette::foreground;
    bool uppercase = false;
    // Wraps onto as many lines as it needs and always takes their height.
    bool wrap = false;
    // One line shortened with an ellipsis where it does not fit (when not wrapping).
    Qt::TextElideMode elide = Qt::ElideNone;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;

    // The brand sans font at a fixed size, without letter spacing.
    static TextStyle corvane(qreal size, Font::Weight weight, Color color = Corvane::Palette::foreground);

    TextStyle& tracking(qreal points);
    TextStyle& upper();
    TextStyle& wrapping();
    TextStyle& eliding(Qt::TextElideMode mode);
    TextStyle& aligned(Qt::Alignment alignment);
};

// A text shown verbatim in a kit style; its colour follows the applied appearance.
class Text : public QLabel {
    Q_OBJECT
public:
    Text(const QString& text, const TextStyle& style, QWidget* parent = nullptr);

    // The whole text, also while an elided one is shown. Hides QLabel's, which cannot elide.
    void setText(const QString& text);
    QString fullText() const { return m_text; }
    const TextStyle& style() const { return m_style; }
    void setStyle(const TextStyle& style);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFitting();

    QString m_text;
    TextStyle m_style;
};

} // namespace corvane
