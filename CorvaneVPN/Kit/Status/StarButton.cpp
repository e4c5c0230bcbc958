/*
 * Draws a star whose symbol and colour follow one flag, with measuring and painting both based on
 * the font's pixel size so that the symbol fits the box asked for.
 */
#include "Kit/Status/StarButton.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"
#include "Kit/Symbols/Symbol.h"

#include <QFontInfo>
#include <QPainter>

#include <cmath>

namespace corvane {

StarButton::Content StarButton::content(bool on) {
    if (on)
        return {QStringLiteral("star.fill"), corvane::Look::amberText};
    return {QStringLiteral("star"), Corvane::Palette::fgFaint};
}

StarButton::StarButton(const QString& objectName, bool on, const QString& label, QWidget* parent)
    : AbstractButton(objectName, parent), m_on(on) {
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StarButton::setOn(bool on) {
    if (m_on == on)
        return;
    m_on = on;
    // A repaint is enough: the size comes from the font, not from the flag.
    update();
}

qreal StarButton::pointSize() const {
    // QFontInfo gives pixels however the font was set; QFont::pixelSize() is -1 for a font set in
    // points.
    return QFontInfo(font()).pixelSize();
}

QSize StarButton::sizeHint() const {
    const int side = int(std::ceil(SymbolStyle{pointSize(), Font::Weight::regular}.boxSide()));
    return {side, side};
}

void StarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Content shown = content(m_on);
    SymbolStyle{pointSize(), Font::Weight::regular}.paint(painter, QRectF(rect()), shown.symbol,
                                                          shown.color.resolved());
}

} // namespace corvane
