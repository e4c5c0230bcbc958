#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace corvane::test {

// The folder under the build where every view test writes its pictures.
QString galleryFolder();

// Renders the widget as a still picture (snapshot rendering; set fixedNow on it for times) in
// light and in dark, to `<gallery>/<name>-light.png` and
// `-dark.png`, at `size` (the widget's own height for a width of 560 when none). Fails the
// calling test when a picture can't be written or shows nothing but the page colour.
void galleryShot(const QString& name, QWidget* widget, QSize size = {});

} // namespace corvane::test
