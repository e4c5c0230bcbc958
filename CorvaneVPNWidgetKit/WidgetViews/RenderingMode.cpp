/*
 * Keeps the rendering mode in a dynamic property on a widget and finds it by walking up the
 * parents.
 */
#include "WidgetViews/RenderingMode.h"

#include <QVariant>
#include <QWidget>

namespace corvane {

namespace {

constexpr const char* kKey = "corvane.widgetRenderingMode";

} // namespace

// The search starts at the widget itself and the nearest value wins, so a child can override its
// window. A null widget gives full colour.
WidgetRenderingMode WidgetEnvironment::renderingMode(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(kKey);
        if (value.isValid())
            return WidgetRenderingMode(value.toInt());
    }
    return WidgetRenderingMode::fullColor;
}

// The mode is stored as an int because renderingMode() reads it with toInt().
void WidgetEnvironment::setRenderingMode(QWidget* widget, WidgetRenderingMode mode) {
    widget->setProperty(kKey, int(mode));
    widget->update();
}

bool WidgetEnvironment::isFullColor(const QWidget* widget) {
    return renderingMode(widget) == WidgetRenderingMode::fullColor;
}

} // namespace corvane
