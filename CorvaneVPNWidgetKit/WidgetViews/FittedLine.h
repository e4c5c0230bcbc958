#pragma once

#include "Type/TextStyle.h"

#include <QWidget>

namespace corvane {

// One line of text that first shrinks, down to `minimumScale` of its size, and only then is cut
// with an ellipsis. A scale of 1 cuts at once.
class FittedLine : public QWidget {
    Q_OBJECT
public:
    FittedLine(const QString& text, const TextStyle& style, qreal minimumScale = 1,
               QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // The font the line is drawn in at the current width.
    QFont drawnFont() const;
    // What is drawn at the current width: the whole text or its cut form.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    TextStyle m_style;
    qreal m_minimumScale;
};

} // namespace corvane
