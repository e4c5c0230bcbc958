/*
 * Turns a country code into flag text and paints it as a picture on a square widget of fixed size.
 * flagText chooses between flag and globe at every paint, so setCountryCode only has to store the
 * code and ask for a repaint. The widget's font, set once in the constructor, is what the picture
 * is drawn with.
 */
#include "Kit/Components/FlagBadge.h"

#include "Kit/Look/Look.h"
#include "Kit/Paint/FlagPictures.h"
#include "Kit/Paint/Shapes.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace corvane {

namespace {
constexpr char32_t kGlobe = 0x1F310;
constexpr char32_t kRegionalIndicatorOffset = 127397; // 'A' + this = U+1F1E6
} // namespace

QString FlagBadge::flagText(const QString& countryCode) {
    QList<char32_t> letters;
    for (const char32_t scalar : countryCode.toUpper().toUcs4()) {
        if (scalar >= U'A' && scalar <= U'Z')
            letters.append(scalar);
    }
    // Counted after filtering, so "d-e" still yields a flag, while "DEU" and an empty code yield
    // the globe.
    if (letters.size() != 2)
        return QString::fromUcs4(&kGlobe, 1);
    // "DE" becomes U+1F1E9 and U+1F1EA, a pair that emoji fonts join into one flag.
    const char32_t flag[] = {letters[0] + kRegionalIndicatorOffset, letters[1] + kRegionalIndicatorOffset};
    return QString::fromUcs4(flag, 2);
}

QString FlagBadge::emojiFamily() {
    return QStringLiteral("Noto Color Emoji");
}

FlagBadge::FlagBadge(const QString& countryCode, qreal size, QWidget* parent)
    : QWidget(parent), m_code(countryCode), m_size(size) {
    QFont font(emojiFamily());
    // A size of 24 gives 14.88, rounded to 15 pixels. At least 1, since QFont needs a pixel size
    // above zero.
    font.setPixelSize(qMax(1, qRound(size * kTextScale)));
    setFont(font);
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FlagBadge::setCountryCode(const QString& countryCode) {
    if (m_code == countryCode)
        return;
    m_code = countryCode;
    update();
}

QSize FlagBadge::sizeHint() const {
    // Rounded up so that a fractional size is not cut off: 22.5 gives a side of 23.
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void FlagBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(QPointF(0, 0),
                       FlagPictures::picture(flagText(m_code), m_size, font(),
                                             Shapes::resolved(Look::trackFill), devicePixelRatioF()));
}

} // namespace corvane
