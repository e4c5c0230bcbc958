#pragma once

#include "Color/Color.h"

#include <QRectF>
#include <QWidget>

namespace corvane {

// The brand's switch-shaped mark, showing on or off. Outside full colour its knob and dot are cut
// out of the track, so the mark is one silhouette.
class BrandMark : public QWidget {
    Q_OBJECT
public:
    // Where the layers lie for a mark of the height, in its own coordinates (unit = height / 28).
    struct Geometry {
        QRectF track;
        qreal trackRadius;
        QRectF knob;
        qreal knobRadius;
        QRectF dot;
        qreal dotRadius;
    };
    static Geometry geometry(bool on, qreal height);
    // The track's fill when off and the knob's, the same in both appearances.
    static Color offTrack();
    static Color knob();

    BrandMark(bool on, qreal height, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    // Draws the mark with its top-left corner at `origin`.
    static void paint(QPainter& painter, QPointF origin, bool on, qreal height, bool fullColor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_on;
    qreal m_height;
};

} // namespace corvane
