#pragma once

#include "Color/Color.h"

#include <QWidget>

namespace corvane {

// A symbol on a square tile tinted with its colour. Hidden from accessibility.
class IconTile : public QWidget {
    Q_OBJECT
public:
    IconTile(const QString& symbol, Color color, qreal size, QWidget* parent = nullptr);

    static constexpr qreal kSymbolScale = 0.5;
    static constexpr qreal kRadiusScale = 0.27;
    static constexpr qreal kTintOpacity = 0.14;
    static qreal symbolSize(qreal size) { return size * kSymbolScale; }
    static qreal cornerRadius(qreal size) { return size * kRadiusScale; }

    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    Color m_color;
    qreal m_size;
};

} // namespace corvane
