/*
 * Draws named symbols from SVG files in the bundle, tinted with one colour. draw() resolves a name
 * and weight to a file through source(), parses it once in renderer() and rasterises it in
 * tinted(). Renderers, finished images and logged names live in one static cache, so a repaint at
 * the same size and colour only copies an image.
 */
#include "Symbols/SymbolImages.h"

#include "Bundle/Bundle.h"
#include "Log/Logger.h"
#include "Symbols/SymbolTable.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

namespace corvane::platform {

namespace {

const Logger& log() {
    static const Logger logger(QStringLiteral("com.hollin.corvanevpn"), QStringLiteral("symbols"));
    return logger;
}

// Weights from semibold up draw the bold outlines.
constexpr int kBoldFrom = 600;

// Symbols are drawn while painting, on the GUI thread only; the caches need no lock.
struct Cache {
    QHash<QString, std::shared_ptr<QSvgRenderer>> renderers; // by file path; null for a bad file
    QHash<QString, QImage> images;                           // by file, pixel size and colour
    QSet<QString> reported;                                  // names already logged
};

Cache& cache() {
    static Cache instance;
    return instance;
}

// A symbol may be painted many times a second, so its name is logged once. Both messages of draw()
// share the set: a name logged for one is silent for the other.
void reportOnce(const QString& name, const QString& message) {
    if (cache().reported.contains(name))
        return;
    cache().reported.insert(name);
    log().error(message, {publicValue(name)});
}

std::shared_ptr<QSvgRenderer> renderer(const QString& path) {
    auto& renderers = cache().renderers;
    const auto found = renderers.constFind(path);
    if (found != renderers.constEnd())
        return *found;
    auto loaded = std::make_shared<QSvgRenderer>(path);
    // The null is cached too, so that a bad file isn't read again with each paint.
    if (!loaded->isValid())
        loaded.reset();
    renderers.insert(path, loaded);
    return loaded;
}

// The image tinted with the colour: the SVG's shape, filled with the colour.
QImage tinted(QSvgRenderer& svg, const QString& path, int side, const QColor& color) {
    // rgba() includes the alpha, so one colour at two opacities makes two entries; opaque red at
    // 32 pixels ends the key with "|32|ffff0000".
    const QString key = path + QLatin1Char('|') + QString::number(side) + QLatin1Char('|') +
                        QString::number(color.rgba(), 16);
    auto& images = cache().images;
    const auto found = images.constFind(key);
    if (found != images.constEnd())
        return *found;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is cached and returned.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, side, side));
        // SourceIn keeps the fill only where the SVG left coverage, scaled by its alpha. This
        // needs the transparent start, or the whole square would be coloured.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    images.insert(key, image);
    return image;
}

} // namespace

// A filled entry ignores the weight. Otherwise 600 and up take the bold set and 599 still takes
// the regular one.
std::optional<SymbolImages::Source> SymbolImages::source(const QString& name, int weight) {
    const auto entry = symbols::lookup(name);
    if (!entry)
        return std::nullopt;
    const QString icon = QString::fromLatin1(entry->icon);
    if (entry->filled)
        return Source{QStringLiteral("fill"), icon + QStringLiteral("-fill.svg")};
    if (weight >= kBoldFrom)
        return Source{QStringLiteral("bold"), icon + QStringLiteral("-bold.svg")};
    return Source{QStringLiteral("regular"), icon + QStringLiteral(".svg")};
}

QStringList SymbolImages::names() {
    return symbols::tableNames();
}

QString SymbolImages::folder() {
    return QDir(Bundle::main().resourcePath()).filePath(QStringLiteral("Symbols"));
}

bool SymbolImages::draw(QPainter& painter, const QRectF& box, const QString& name, int weight,
                        const QColor& color) {
    const auto found = source(name, weight);
    if (!found) {
        reportOnce(name, QStringLiteral("No symbol image is named %1"));
        return false;
    }
    const QString path = QDir(folder()).filePath(found->set + QLatin1Char('/') + found->file);
    const auto svg = renderer(path);
    if (!svg) {
        reportOnce(name, QStringLiteral("The image of the symbol %1 is missing or unreadable"));
        return false;
    }
    // Tested after the lookup and the load, so a bad symbol is reported even when there is nothing
    // to paint; true means that the symbol exists.
    if (box.isEmpty() || color.alpha() == 0)
        return true;
    // Drawn through an image of the device's pixel size, so that it stays sharp on scaled screens.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A box of 15 by 20 at a ratio of 1.25 gives 18.75, rounded to 19 pixels; a tiny box still
    // gets one.
    const int side = qMax(1, int(std::lround(qMin(box.width(), box.height()) * ratio)));
    QImage image = tinted(*svg, path, side, color);
    // Changes this copy only: QImage detaches, and the cached image keeps its ratio.
    image.setDevicePixelRatio(ratio);
    // The rounded side in logical units, 15.2 for those 19 pixels, maps image pixels one to one
    // onto the device; the square is centred in the box.
    const qreal logical = side / ratio;
    const QRectF target(box.center().x() - logical / 2, box.center().y() - logical / 2, logical, logical);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
    return true;
}

} // namespace corvane::platform
