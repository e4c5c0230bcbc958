#pragma once

#include "Color/Color.h"

#include <QWidget>

namespace corvane {

// A border laid over a widget and its children, so that it stays visible over content: it covers
// the whole widget, takes no clicks and stays above the other children.
class BorderOverlay : public QWidget {
    Q_OBJECT
public:
    BorderOverlay(QWidget* host, qreal radius, qreal width, Color color, qreal opacity = 1);

    void setColor(Color color, qreal opacity = 1);
    void setRadius(qreal radius);
    // Round only the top corners (a sheet's panel); all four by default.
    void setTopCornersOnly(bool topOnly);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    qreal m_width;
    Color m_color;
    qreal m_opacity;
    bool m_topOnly = false;
};

} // namespace corvane
