#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

class QImage;
class QWidget;

namespace corvane::test {

// The folder under the build where every view test writes its pictures.
QString galleryFolder();

// Renders the widget as a still picture (snapshot rendering; set fixedNow on it for times) in
// light and in dark, at `size` (the widget's own height for a width of 560 when none), and checks
// each with expectPicture as `<name>-light` and `<name>-dark`.
void galleryShot(const QString& name, QWidget* widget, QSize size = {});
// The moment galleryShot's pictures show as now (fixedNow) unless the widget names its own.
void setPictureNow(const QDateTime& moment);

// Writes the picture to `<gallery>/<file>.png` and fails the calling test unless it matches the
// reviewed reference of that name (PictureComparison.h); a mismatch also writes
// `<file>-difference.png` beside it. With CORVANE_RECORD_PICTURES=1 in the environment it only
// writes the picture, for scripts/refresh-pictures to take into the references.
void expectPicture(const QString& file, const QImage& picture);

} // namespace corvane::test
