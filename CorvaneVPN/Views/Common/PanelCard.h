#pragma once

#include "Color/Color.h"

#include <QWidget>

namespace corvane {

// A rounded panel in the given fill with a 1-point border inside its edge, for the tiles, pills
// and panels whose colours are not the card's.
class PanelCard : public QWidget {
    Q_OBJECT
public:
    PanelCard(Color fill, Color border, qreal radius, QWidget* parent = nullptr);
    // The fill drawn at this opacity (the border stays opaque).
    void setFillOpacity(qreal opacity);
    void setColors(Color fill, Color border);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color m_fill;
    Color m_border;
    qreal m_radius;
    qreal m_fillOpacity = 1;
};

} // namespace corvane
