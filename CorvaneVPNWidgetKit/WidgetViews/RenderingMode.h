#pragma once

class QWidget;

namespace corvane {

// How the desktop wants a widget drawn: in its own colours, or tinted as one silhouette. The views
// tell only full colour from the rest; accented and vibrant are drawn alike.
enum class WidgetRenderingMode { fullColor, accented, vibrant };

// The mode travels down the widget tree: set on a widget's window, read by walking up the parents.
namespace WidgetEnvironment {

// Full colour unless an ancestor says otherwise.
WidgetRenderingMode renderingMode(const QWidget* widget);
void setRenderingMode(QWidget* widget, WidgetRenderingMode mode);
bool isFullColor(const QWidget* widget);

} // namespace WidgetEnvironment

} // namespace corvane
