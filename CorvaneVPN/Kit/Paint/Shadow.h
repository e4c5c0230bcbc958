#pragma once

#include <QPointF>

class QWidget;

namespace corvane {

// A soft black shadow under a floating widget, drawn by Qt's drop-shadow effect outside the
// widget's own rectangle (so its parent must leave room for it).
struct Shadow {
    qreal opacity;
    qreal blurRadius;
    QPointF offset;

    void apply(QWidget* widget) const;
};

} // namespace corvane
