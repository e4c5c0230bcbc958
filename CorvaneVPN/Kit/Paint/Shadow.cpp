/*
 * Turns the shadow's values into a Qt effect that the widget owns; setting it deletes the widget's
 * earlier effect, so applying again replaces the shadow.
 */
#include "Kit/Paint/Shadow.h"

#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace corvane {

void Shadow::apply(QWidget* widget) const {
    auto* effect = new QGraphicsDropShadowEffect(widget);
    effect->setColor(Shapes::resolved(Look::shadow, opacity));
    effect->setBlurRadius(blurRadius);
    effect->setOffset(offset);
    widget->setGraphicsEffect(effect);
}

} // namespace corvane
