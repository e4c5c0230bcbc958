/*
 * Draws a flag on its disc at the first request and answers later requests for the same values
 * from memory. A lookup first finds the set for the pixel ratio and disc colour and moves it to
 * the front, then searches it by a key made of text, font and size; a miss draws a new pixmap and
 * stores it there. The sets live in one function-local list that is emptied when the fonts change;
 * its first use connects to the application object, which must exist by then.
 */
#include "Kit/Paint/FlagPictures.h"

#include "Kit/Paint/FlagGlyphs.h"
#include "Kit/Paint/Shapes.h"

#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QPainter>

#include <cmath>

namespace corvane::FlagPictures {

namespace {

// The pictures drawn at one pixel ratio on one disc colour.
struct Set {
    qreal ratio = 0;
    QRgb disc = 0;
    QHash<QString, QPixmap> pictures;
};

constexpr int kSets = 2;

// The sets, the one asked for last first.
QList<Set>& sets() {
    static QList<Set> kept;
    static const bool following = [] {
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { kept.clear(); });
        return true;
    }();
    (void)following;
    return kept;
}

Set& setFor(qreal ratio, QRgb disc) {
    QList<Set>& kept = sets();
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (kept.at(i).ratio == ratio && kept.at(i).disc == disc) {
            kept.move(i, 0);
            return kept.first();
        }
    }
    // Sets are ordered by last use, so with A and B kept and C asked for, B goes with all its
    // pictures.
    if (kept.size() == kSets)
        kept.removeLast();
    kept.prepend(Set{ratio, disc, {}});
    return kept.first();
}

QPixmap drawn(const QString& text, qreal size, const QFont& font, const QColor& disc, qreal ratio) {
    const int side = int(std::ceil(size));
    // The side is rounded up to whole points while the box keeps the exact size: 20.5 points give
    // a side of 21, which is 42 pixels at ratio 2.
    QPixmap picture(QSize(side, side) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QRectF box(0, 0, size, size);
    Shapes::fillEllipse(painter, box, disc);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(font);
    if (!FlagGlyphs::draw(painter, box, font, text))
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.end();
    return picture;
}

} // namespace

QPixmap picture(const QString& text, qreal size, const QFont& font, const QColor& disc, qreal ratio) {
    // This reference points into the shared list, so nothing may add, move or clear sets before
    // the insert below.
    Set& set = setFor(ratio, disc.rgba());
    const QString key = text + QLatin1Char('|') + font.key() + QLatin1Char('|') + QString::number(size);
    if (const auto found = set.pictures.constFind(key); found != set.pictures.constEnd())
        return *found;
    const QPixmap made = drawn(text, size, font, disc, ratio);
    set.pictures.insert(key, made);
    return made;
}

int kept() {
    int count = 0;
    for (const Set& set : sets())
        count += int(set.pictures.size());
    return count;
}

} // namespace corvane::FlagPictures
