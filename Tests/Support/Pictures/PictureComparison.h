#pragma once

#include <QImage>
#include <QString>

namespace corvane::test {

// How far a picture may stray from its reference. Renders on the same fonts and Qt are exact, so
// this covers only the rounding of blended colours and a glyph's worth of anti-aliasing; a moved
// element or a changed colour changes thousands of pixels.
struct PictureTolerance {
    // A pixel differs when one of its channels is further than this from the reference's.
    int channel = 2;
    // The share of pixels that may differ.
    double share = 0.0002;
};

struct PictureComparison {
    bool sameSize = true;
    qint64 differing = 0;
    qint64 pixels = 0;
    // The reference faded, with each differing pixel in red; over the larger of the two sizes.
    QImage difference;

    bool matches(const PictureTolerance& tolerance = {}) const;
    // "1234 of 313600 pixels (0.39%)", or both sizes when they differ.
    QString describe() const;
};

PictureComparison comparePictures(const QImage& reference, const QImage& picture,
                                  const PictureTolerance& tolerance = {});

} // namespace corvane::test
