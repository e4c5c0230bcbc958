/*
 * Sizes a picture cache in device pixels from the whole window being painted, or from 1024 by 1024
 * points when the painter's device is no widget.
 */
#include "Kit/Paint/RowPictures.h"

#include <QWidget>

namespace corvane {

qint64 rowPicturesRoom(const QPainter& painter) {
    QPaintDevice* device = painter.device();
    const QWidget* window =
        device->devType() == QInternal::Widget ? static_cast<QWidget*>(device)->window() : nullptr;
    const QSize area = window ? window->size() : QSize(1024, 1024);
    const qreal ratio = device->devicePixelRatioF();
    // An 800 by 600 window at ratio 2 gives 2 * 1600 * 1200 = 3,840,000; an empty one gives 1.
    return std::max<qint64>(2 * qint64(area.width() * ratio) * qint64(area.height() * ratio), 1);
}

} // namespace corvane
