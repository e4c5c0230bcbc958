#include "Gallery.h"

#include "ViewTestSupport.h"

#include "Color/ColorScheme.h"
#include "Color/Palette.h"
#include "Kit/Look/Environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace corvane::test {

namespace {

constexpr int kWidth = 560;

bool drawsSomething(const QImage& image, const QColor& page) {
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixelColor(x, y) != page)
                return true;
    return false;
}

} // namespace

QString galleryFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ViewGallery"));
}

void galleryShot(const QString& name, QWidget* widget, QSize size) {
    ASSERT_TRUE(QDir().mkpath(galleryFolder()));
    Surface surface(widget);
    EnvironmentValues::setSnapshotRendering(&surface, true);
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ViewTest::useScheme(scheme);
        QSize shot = size;
        if (!shot.isValid()) {
            const int height = surface.heightForWidth(kWidth);
            shot = QSize(std::max(kWidth, surface.sizeHint().width()),
                         height > 0 ? height : surface.sizeHint().height());
        }
        const QImage image = render(&surface, shot);
        const QString suffix = scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
        const QString file = QDir(galleryFolder()).filePath(QStringLiteral("%1-%2.png").arg(name, suffix));
        EXPECT_TRUE(image.save(file)) << file.toStdString();
        EXPECT_TRUE(drawsSomething(image, Corvane::Palette::page.resolve(scheme))) << name.toStdString();
    }
    ViewTest::useScheme(ColorScheme::light);
    // The widget stays the caller's.
    widget->setParent(nullptr);
}

} // namespace corvane::test
