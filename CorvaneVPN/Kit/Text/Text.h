#pragma once

#include "Type/TextStyle.h"

#include <QLabel>

namespace corvane {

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
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showFitting();
    bool limitsLines() const { return m_style.wrap && m_style.maxLines > 0; }
    // The text cut to the line limit at the width (the whole text when it fits).
    QString fittedLines(qreal width) const;
    int measuredHeight(int width) const;

    struct Measured {
        int width = -1;
        int height = 0;
        QString shown;
    };

    QString m_text;
    TextStyle m_style;
    // Until its first resize a text has no width of its own to elide to.
    bool m_sized = false;
    // The last height asked for: a layout asks for the same width again and again, and each time
    // would shape the whole text anew. Forgotten when the text, its style or font change.
    mutable Measured m_measured;
};

} // namespace corvane
