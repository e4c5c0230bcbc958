#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace corvane::platform {

// System symbol images by their names ("star.fill", "chevron.down"), drawn from one open icon set
// shipped as SVG files in the main bundle's "Symbols" resources: an outline set in two stroke
// weights and a filled set. A name ending in ".fill" (or naming a filled shape) draws from the
// filled set.
class SymbolImages {
public:
    // The file a symbol draws from: a set ("regular", "bold", "fill") and a file name in it.
    struct Source {
        QString set;
        QString file;
        friend bool operator==(const Source&, const Source&) = default;
    };

    // Where the name's image is, for a weight on the 100...900 scale (600 and up take the bold
    // outlines); absent for a name the table does not know.
    static std::optional<Source> source(const QString& name, int weight);

    // Every name the table knows.
    static QStringList names();

    // Draws the symbol filling the square box in the colour (its alpha included). An unknown name
    // or a missing file draws nothing and is logged once per name; the result tells whether
    // anything was drawn.
    static bool draw(QPainter& painter, const QRectF& box, const QString& name, int weight,
                     const QColor& color);

    // The folder holding the sets: "Symbols" in the main bundle's resources.
    static QString folder();
};

} // namespace corvane::platform
