/*
 * Renders a widget in the light and dark schemes and checks each picture against a stored
 * reference. galleryShot holds animations still, puts the widget on a page-coloured surface and
 * hands each image to expectPicture, which saves it first and then compares, or stops after saving
 * when recording. The moment given to setPictureNow is shared by the whole process: it must be set
 * before the shot and stays for later ones.
 */
#include "Gallery.h"

#include "LocalHTTPServer.h"
#include "PictureComparison.h"
#include "ReferencePictures.h"
#include "ViewTestSupport.h"

#include "Color/ColorScheme.h"
#include "Color/Palette.h"
#include "Kit/Look/Environment.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace corvane::test {

namespace {

constexpr int kWidth = 560;

// Looks at every second pixel of every second row and stops at the first that isn't the page
// colour. A mark lying only on odd coordinates goes unseen.
bool drawsSomething(const QImage& image, const QColor& page) {
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixelColor(x, y) != page)
                return true;
    return false;
}

// Stops Qt's own animations (a busy progress bar, a style's transitions) at their first frame while
// it exists, so that a picture never catches them part way.
class FrozenAnimations {
public:
    // A ManualAnimationClock already drives Qt's tick, and Qt takes one driver at a time. With one
    // installed, m_driver stays empty, the clock keeps control and the destructor has nothing to
    // uninstall.
    FrozenAnimations() {
        if (!ManualAnimationClock::isInstalled())
            m_driver.emplace();
        if (m_driver)
            m_driver->install();
    }
    ~FrozenAnimations() {
        if (m_driver)
            m_driver->uninstall();
    }
    FrozenAnimations(const FrozenAnimations&) = delete;
    FrozenAnimations& operator=(const FrozenAnimations&) = delete;

private:
    class Driver : public QAnimationDriver {
    public:
        qint64 elapsed() const override { return 0; }
    };
    std::optional<Driver> m_driver;
};

// Invalid until setPictureNow is called, and galleryShot then sets no fixed time.
QDateTime& pictureNow() {
    static QDateTime value;
    return value;
}

bool recording() {
    return qEnvironmentVariableIntValue("CORVANE_RECORD_PICTURES") == 1;
}

// PNG is lossless, so the quality trades only time against file size; the pixels are the same
// either way.
bool save(const QImage& picture, const QString& path, bool smallest) {
    QImageWriter writer(path, "png");
    // zlib's best level: slow, so only for what goes into the repository.
    writer.setQuality(smallest ? 0 : 50);
    return writer.write(picture);
}

std::string refreshCommand(const QString& file) {
    return QStringLiteral("scripts/refresh-pictures '^%1$'").arg(file).toStdString();
}

} // namespace

QString galleryFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ViewGallery"));
}

// The ASSERTs return from this function only: galleryShot still goes on to the next scheme after a
// failure here.
void expectPicture(const QString& file, const QImage& picture) {
    ASSERT_TRUE(QDir().mkpath(galleryFolder()));
    const QDir gallery(galleryFolder());
    const QString written = gallery.filePath(file + QStringLiteral(".png"));
    const QString differences = gallery.filePath(file + QStringLiteral("-difference.png"));
    // A difference left by an earlier run would otherwise lie beside a picture that now matches.
    QFile::remove(differences);
    // Saved before any comparison, so the new picture is there to look at when the reference is
    // missing or differs.
    ASSERT_TRUE(save(picture, written, recording())) << written.toStdString();
    if (recording())
        return;
    const QString stored = QDir(referencePicturesFolder()).filePath(file + QStringLiteral(".png"));
    const QImage reference(stored);
    // An image that can't be read is null too, so a damaged reference is reported like an absent
    // one.
    if (reference.isNull()) {
        ADD_FAILURE() << "No reference picture " << stored.toStdString() << " for " << written.toStdString()
                      << ".\nLook at it; if it is right, make it the reference: " << refreshCommand(file);
        return;
    }
    const PictureComparison comparison = comparePictures(reference, picture);
    if (comparison.matches())
        return;
    // A failed save doesn't end the function, so the mismatch itself is still reported below.
    EXPECT_TRUE(save(comparison.difference, differences, false)) << differences.toStdString();
    ADD_FAILURE() << "Picture " << file.toStdString() << " differs from its reference in "
                  << comparison.describe().toStdString() << ":\n  reference:  " << stored.toStdString()
                  << " (" << reference.width() << "x" << reference.height()
                  << ")\n  new:        " << written.toStdString() << " (" << picture.width() << "x"
                  << picture.height() << ")\n  difference: " << differences.toStdString()
                  << " (differing pixels in red)\nAfter a deliberate change, look at both and refresh it: "
                  << refreshCommand(file);
}

void setPictureNow(const QDateTime& moment) {
    pictureNow() = moment;
}

void galleryShot(const QString& name, QWidget* widget, QSize size) {
    // Declared before the surface, both guards outlive it: it is destroyed while animations are
    // still held.
    const FrozenAnimations frozen;
    const AnswersPaused paused;
    Surface surface(widget);
    EnvironmentValues::setSnapshotRendering(&surface, true);
    if (pictureNow().isValid())
        EnvironmentValues::setFixedNow(&surface, pictureNow());
    // A valid size is used as it is. Otherwise the surface is measured: with a hint 400 wide and a
    // height of 220 for width 560, the picture is 560x220; with a hint of 700x300 and no height
    // for width, it is 700x300.
    const auto shotSize = [&surface, size] {
        if (size.isValid())
            return size;
        const int height = surface.heightForWidth(kWidth);
        return QSize(std::max(kWidth, surface.sizeHint().width()),
                     height > 0 ? height : surface.sizeHint().height());
    };
    // A layout first measures as its widget shows, counting parts that are about to hide, and a
    // window keeps the size that asked for: laid out once at the size beforehand, the first
    // picture starts from where every later one does.
    ViewTest::useScheme(ColorScheme::light);
    render(&surface, shotSize());
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ViewTest::useScheme(scheme);
        // The size is asked for again, as it may differ once the scheme has changed.
        const QImage image = render(&surface, shotSize());
        const QString suffix = scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Also when recording: a blank picture is never a reference.
        EXPECT_TRUE(drawsSomething(image, Corvane::Palette::page.resolve(scheme))) << name.toStdString();
        expectPicture(QStringLiteral("%1-%2").arg(name, suffix), image);
    }
    // Whatever scheme the caller had applied, the test goes on in light.
    ViewTest::useScheme(ColorScheme::light);
    // The widget stays the caller's.
    widget->setParent(nullptr);
}

} // namespace corvane::test
