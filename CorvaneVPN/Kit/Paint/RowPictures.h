#pragma once

#include "Color/AppliedAppearance.h"
#include "Kit/Paint/PaintedRows.h"

#include <QCache>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <algorithm>

namespace corvane {

// The pixels the pictures of a list may cover: twice those of the window the painter draws on.
qint64 rowPicturesRoom(const QPainter& painter);

// The pictures of the rows a painted list showed last, each kept under the row's key with what it
// was drawn from: the row's values (`Shown`, compared whole), its size, the pixel ratio, the scheme
// and the painter's font. Setting a stamp, laying out and shaping its texts and rendering it is
// what a list's paint costs; a row painted again with none of those changed is drawn from its
// picture. The pictures cover at most twice the window: they follow the rows on screen.
template <typename Shown> class RowPictures {
public:
    // Draws the row `key` showing `shown` at `rect`, only the part inside `clip`: from its picture
    // when it has one of the same values, or else from the stamp `makeStamp()` sets to them, and
    // keeps that picture.
    template <typename MakeStamp>
    void paint(QPainter& painter, const QString& key, const Shown& shown, const QRect& rect,
               const QRect& clip, MakeStamp&& makeStamp) {
        const QRect visible = rect.intersected(clip);
        if (visible.isEmpty())
            return;
        const qreal ratio = painter.device()->devicePixelRatioF();
        const Look look{shown, rect.size(), ratio, AppliedAppearance::shared().scheme(), painter.font()};
        const Entry* entry = m_pictures.object(key);
        if (!entry || !(entry->look == look)) {
            QWidget* stamp = makeStamp();
            auto* made = new Entry{look, stampPicture(stamp, rect.size(), ratio)};
            m_pictures.setMaxCost(rowPicturesRoom(painter));
            const QSize pixels = made->picture.size();
            if (!m_pictures.insert(key, made,
                                   std::max<qint64>(1, qint64(pixels.width()) * pixels.height()))) {
                // Larger than the whole cache: drawn this once, straight from the stamp.
                paintStamp(painter, stamp, rect, clip);
                return;
            }
            entry = made;
        }
        painter.drawPixmap(
            visible.topLeft(), entry->picture,
            QRectF(QPointF(visible.topLeft() - rect.topLeft()) * ratio, QSizeF(visible.size()) * ratio));
    }

private:
    struct Look {
        Shown shown;
        QSize size;
        qreal ratio;
        ColorScheme scheme;
        QFont font;
        bool operator==(const Look&) const = default;
    };
    struct Entry {
        Look look;
        QPixmap picture;
    };

    QCache<QString, Entry> m_pictures;
};

} // namespace corvane
