#include "Kit/Components/FlagBadge.h"

#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace corvane {

namespace {
constexpr char32_t kGlobe = 0x1F310;
constexpr char32_t kRegionalIndicatorOffset = 127397; // 'A' + this = U+1F1E6
// Drawing a colour-emoji glyph scales the font's large bitmap each time; a page shows the same few
// flags again and again, so each badge's picture is drawn once per code, size, scale and colour.
// Views paint on the GUI thread only: no lock.
QPixmap badgePicture(const QString& code, qreal size, const QFont& font, const QColor& disc, qreal ratio) {
    static QHash<QString, QPixmap> pictures;
    const QString key = code + QLatin1Char('|') + font.key() + QLatin1Char('|') + QString::number(size) +
                        QLatin1Char('|') + QString::number(ratio) + QLatin1Char('|') +
                        QString::number(disc.rgba(), 16);
    const auto found = pictures.constFind(key);
    if (found != pictures.constEnd())
        return *found;
    const int side = int(std::ceil(size));
    QPixmap picture(QSize(side, side) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        const QRectF box(0, 0, size, size);
        Shapes::fillEllipse(painter, box, disc);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, FlagBadge::flagText(code));
    }
    pictures.insert(key, picture);
    return picture;
}

} // namespace

QString FlagBadge::flagText(const QString& countryCode) {
    QList<char32_t> letters;
    for (const char32_t scalar : countryCode.toUpper().toUcs4()) {
        if (scalar >= U'A' && scalar <= U'Z')
            letters.append(scalar);
    }
    if (letters.size() != 2)
        return QString::fromUcs4(&kGlobe, 1);
    const char32_t flag[] = {letters[0] + kRegionalIndicatorOffset, letters[1] + kRegionalIndicatorOffset};
    return QString::fromUcs4(flag, 2);
}

QString FlagBadge::emojiFamily() {
    return QStringLiteral("Noto Color Emoji");
}

FlagBadge::FlagBadge(const QString& countryCode, qreal size, QWidget* parent)
    : QWidget(parent), m_code(countryCode), m_size(size) {
    QFont font(emojiFamily());
    font.setPixelSize(qMax(1, qRound(size * kTextScale)));
    setFont(font);
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FlagBadge::setCountryCode(const QString& countryCode) {
    if (countryCode == m_code)
        return;
    m_code = countryCode;
    update();
}

QSize FlagBadge::sizeHint() const {
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void FlagBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(QPointF(0, 0), badgePicture(m_code, m_size, font(), Shapes::resolved(Look::trackFill),
                                                   devicePixelRatioF()));
}

} // namespace corvane
