#include "Kit/Paint/FlagPictures.h"

#include "Kit/Paint/Shapes.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>

#include <cmath>

namespace corvane::FlagPictures {

namespace {

struct Kept {
    qreal ratio = 0;
    QRgb disc = 0;
    QHash<QString, QPixmap> pictures;
};

Kept& kept_() {
    static Kept kept;
    static const bool following = [] {
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                         [] { kept.pictures.clear(); });
        return true;
    }();
    (void)following;
    return kept;
}

QPixmap drawn(const QString& text, qreal size, const QFont& font, const QColor& disc, qreal ratio) {
    const int side = int(std::ceil(size));
    QPixmap picture(QSize(side, side) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QRectF box(0, 0, size, size);
    Shapes::fillEllipse(painter, box, disc);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.end();
    return picture;
}

} // namespace

QPixmap picture(const QString& text, qreal size, const QFont& font, const QColor& disc, qreal ratio) {
    Kept& kept = kept_();
    if (kept.ratio != ratio || kept.disc != disc.rgba()) {
        kept.pictures.clear();
        kept.ratio = ratio;
        kept.disc = disc.rgba();
    }
    const QString key = text + QLatin1Char('|') + font.key() + QLatin1Char('|') + QString::number(size);
    if (const auto found = kept.pictures.constFind(key); found != kept.pictures.constEnd())
        return *found;
    const QPixmap made = drawn(text, size, font, disc, ratio);
    kept.pictures.insert(key, made);
    return made;
}

int kept() {
    return int(kept_().pictures.size());
}

} // namespace corvane::FlagPictures
