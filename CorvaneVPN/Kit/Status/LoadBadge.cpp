/*
 * Draws a coloured dot followed by a short load text. content() maps a level to both, and the
 * size, the painting and the accessible name all take them from there, so they agree.
 */
#include "Kit/Status/LoadBadge.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Type/Font.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace corvane {

namespace P = Corvane::Palette;

LoadBadge::Content LoadBadge::content(LoadLevel load) {
    switch (load) {
    case LoadLevel::low:
        return {P::green, QCoreApplication::translate("LoadBadge", "Low load")};
    case LoadLevel::medium:
        return {Look::amberText, QCoreApplication::translate("LoadBadge", "Medium load")};
    case LoadLevel::high:
        return {P::coral, QCoreApplication::translate("LoadBadge", "High load")};
    }
    // Reached only by a value outside the enumerators, which reads as low load.
    return {P::green, QCoreApplication::translate("LoadBadge", "Low load")};
}

LoadBadge::LoadBadge(LoadLevel load, QWidget* parent) : QWidget(parent), m_load(load) {
    // Set on the widget because sizeHint() and paintEvent() both read font(); measuring and
    // drawing must use the same one.
    setFont(Font::corvane(kFontSize, Font::Weight::regular));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(content(load).text);
}

void LoadBadge::setLoad(LoadLevel load) {
    if (m_load == load)
        return;
    m_load = load;
    setAccessibleName(content(load).text);
    // The texts differ in width and the size policy is fixed, so the layout has to ask for the
    // size hint again.
    updateGeometry();
    update();
}

QSize LoadBadge::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounded up so the text isn't cut: an advance of 50.3 takes 51.
    const qreal width = kDotSize + kSpacing + std::ceil(metrics.horizontalAdvance(content(m_load).text));
    return {int(std::ceil(width)), int(std::ceil(std::max<qreal>(metrics.height(), kDotSize)))};
}

void LoadBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Content shown = content(m_load);
    const QRectF area(rect());
    Shapes::fillEllipse(painter, QRectF(0, area.center().y() - kDotSize / 2, kDotSize, kDotSize),
                        Shapes::resolved(shown.dot));
    painter.setFont(font());
    painter.setPen(P::mutedForeground.resolved());
    // The text starts after the same dot and spacing that sizeHint() counts; change both together.
    painter.drawText(area.adjusted(kDotSize + kSpacing, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown.text);
}

} // namespace corvane
