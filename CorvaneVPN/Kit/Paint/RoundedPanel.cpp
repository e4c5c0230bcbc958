#include "Kit/Paint/RoundedPanel.h"

#include "Kit/Paint/Shapes.h"

#include <QCache>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace corvane {

namespace {

struct Key {
    int radius100;
    QRgb fill;
    QRgb border;
    int ratio100;
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& key, size_t seed = 0) {
    return qHashMulti(seed, key.radius100, key.fill, key.border, key.ratio100);
}

// Views paint on the GUI thread only: no lock. A few radii in two schemes at one or two scales.
QCache<Key, QPixmap>& pictures() {
    static QCache<Key, QPixmap> kept(64);
    return kept;
}

void paintDirectly(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                   const QColor& border) {
    Shapes::fillRounded(painter, rect, radius, fill);
    Shapes::strokeRoundedInside(painter, rect, radius, 1, border);
}

} // namespace

void paintRoundedPanel(QPainter& painter, const QRect& rect, qreal radius, const QColor& fill,
                       const QColor& border) {
    // The picture's side: both corners whole and one plain row and column between them.
    const int corner = int(std::ceil(radius)) + 1;
    const int side = 2 * corner + 1;
    const qreal ratio = painter.device()->devicePixelRatioF();
    // Only whole pixels repeat exactly: no fractional scale, no transform beyond a move.
    if (rect.width() < side || rect.height() < side || ratio != std::round(ratio) ||
        painter.transform().type() > QTransform::TxTranslate) {
        paintDirectly(painter, rect, radius, fill, border);
        return;
    }
    const Key key{int(std::lround(radius * 100)), fill.rgba(), border.rgba(), int(std::lround(ratio * 100))};
    QPixmap* picture = pictures().object(key);
    if (!picture) {
        picture = new QPixmap(QSize(side, side) * ratio);
        picture->setDevicePixelRatio(ratio);
        picture->fill(Qt::transparent);
        QPainter drawing(picture);
        paintDirectly(drawing, QRectF(0, 0, side, side), radius, fill, border);
        drawing.end();
        pictures().insert(key, picture);
    }
    const int r = int(ratio);
    // In the picture's pixels: the corners' side, which is also where its plain row and column are.
    const int c = corner * r;
    const int x0 = rect.left(), y0 = rect.top(), x1 = rect.right() + 1 - corner,
              y1 = rect.bottom() + 1 - corner;
    const int innerW = rect.width() - 2 * corner, innerH = rect.height() - 2 * corner;
    // Pixels copied as they are: a stretched edge repeats its row or column exactly.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const auto part = [&](const QRectF& target, int sx, int sy, int sw, int sh) {
        painter.drawPixmap(target, *picture, QRectF(sx, sy, sw, sh));
    };
    part(QRectF(x0, y0, corner, corner), 0, 0, c, c);
    part(QRectF(x1, y0, corner, corner), c + r, 0, c, c);
    part(QRectF(x0, y1, corner, corner), 0, c + r, c, c);
    part(QRectF(x1, y1, corner, corner), c + r, c + r, c, c);
    part(QRectF(x0 + corner, y0, innerW, corner), c, 0, r, c);
    part(QRectF(x0 + corner, y1, innerW, corner), c, c + r, r, c);
    part(QRectF(x0, y0 + corner, corner, innerH), 0, c, c, r);
    part(QRectF(x1, y0 + corner, corner, innerH), c + r, c, c, r);
    if (fill.alpha() > 0)
        painter.fillRect(QRect(x0 + corner, y0 + corner, innerW, innerH), fill);
    painter.restore();
}

} // namespace corvane
