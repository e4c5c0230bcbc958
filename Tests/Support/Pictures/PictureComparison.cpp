/*
 * Compares two pictures pixel by pixel, counts the differences and draws them over a faded
 * reference. The channel tolerance is applied while comparing, the share tolerance only later in
 * matches(), so both calls should be given the same tolerance.
 */
#include "PictureComparison.h"

#include <QColor>

#include <algorithm>
#include <cstdlib>

namespace corvane::test {

namespace {

bool differs(QRgb a, QRgb b, int channel) {
    // The limit itself still passes: with a channel tolerance of 2, values 100 and 102 are equal
    // and 100 and 103 differ.
    return std::abs(qRed(a) - qRed(b)) > channel || std::abs(qGreen(a) - qGreen(b)) > channel ||
           std::abs(qBlue(a) - qBlue(b)) > channel || std::abs(qAlpha(a) - qAlpha(b)) > channel;
}

// A quarter of the reference's contrast over white, so that the red marks stand out.
QRgb faded(QRgb colour) {
    const int grey = qGray(colour);
    // Black becomes 192 and white stays 255.
    const int level = 255 - (255 - grey) / 4;
    return qRgb(level, level, level);
}

} // namespace

bool PictureComparison::matches(const PictureTolerance& tolerance) const {
    // The allowance is rounded down: 0.0002 of 313600 pixels is 62.72, so 62 may differ and 63 may
    // not. Below 5000 pixels none may.
    return sameSize && differing <= qint64(tolerance.share * double(pixels));
}

QString PictureComparison::describe() const {
    if (!sameSize)
        return QStringLiteral("a picture of another size");
    return QStringLiteral("%1 of %2 pixels (%3%)")
        .arg(differing)
        .arg(pixels)
        .arg(pixels > 0 ? 100.0 * double(differing) / double(pixels) : 0.0, 0, 'f', 3);
}

PictureComparison comparePictures(const QImage& reference, const QImage& picture,
                                  const PictureTolerance& tolerance) {
    // One format with 32 bits per pixel lets the scan lines below be read as QRgb.
    const QImage before = reference.convertToFormat(QImage::Format_ARGB32);
    const QImage after = picture.convertToFormat(QImage::Format_ARGB32);
    PictureComparison result;
    result.sameSize = before.size() == after.size();
    // The larger width and the larger height: 100x50 against 80x60 is compared over 100x60, and
    // the 2000 pixels outside the shared 80x50 count as differing.
    const QSize area = before.size().expandedTo(after.size());
    result.pixels = qint64(area.width()) * area.height();
    result.difference = QImage(area, QImage::Format_RGB32);
    result.difference.fill(Qt::white);
    const QRgb mark = qRgb(230, 0, 0);
    for (int y = 0; y < area.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(result.difference.scanLine(y));
        const bool inBefore = y < before.height();
        const bool inAfter = y < after.height();
        const auto* a = inBefore ? reinterpret_cast<const QRgb*>(before.constScanLine(y)) : nullptr;
        const auto* b = inAfter ? reinterpret_cast<const QRgb*>(after.constScanLine(y)) : nullptr;
        for (int x = 0; x < area.width(); ++x) {
            const bool hasA = a && x < before.width();
            const bool hasB = b && x < after.width();
            // The order matters: a[x] and b[x] are read only when both pictures have that pixel.
            // The same check keeps faded(a[x]) below within the reference.
            const bool different = !hasA || !hasB || differs(a[x], b[x], tolerance.channel);
            if (different)
                ++result.differing;
            out[x] = different ? mark : faded(a[x]);
        }
    }
    return result;
}

} // namespace corvane::test
