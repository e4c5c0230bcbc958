#pragma once

#include "Color/Color.h"
#include "Type/Font.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace corvane {

// A system symbol at a point size and weight, sized like text of that size.
struct SymbolStyle {
    qreal pointSize = 13;
    Font::Weight weight = Font::Weight::regular;

    // Symbols are drawn in a square a little larger than the point size, so that the icon set's
    // glyphs (which leave a margin in their frame) come out as large as text of that size.
    static constexpr qreal kBoxScale = 1.2;
    qreal boxSide() const { return pointSize * kBoxScale; }

    // Draws the named symbol centred in the rectangle; an unknown name draws nothing.
    void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color) const;
};

// A symbol image as a widget: square, or `frameWidth` wide with the symbol centred.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(QString name, SymbolStyle style, Color color, QWidget* parent = nullptr);

    void setName(const QString& name);
    void setColor(Color color);
    // A frame wider than the symbol; 0 for the symbol's own width.
    void setFrameWidth(qreal width);

    QString name() const { return m_name; }
    Color color() const { return m_color; }
    SymbolStyle style() const { return m_style; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    SymbolStyle m_style;
    Color m_color;
    qreal m_frameWidth = 0;
};

} // namespace corvane
