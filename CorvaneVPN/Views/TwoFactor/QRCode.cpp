/*
 * Shows a text as a QR code, keeping the text and a flag that says whether it can be encoded. The
 * flag decides size and visibility, while painting encodes the kept text again.
 */
#include "Views/TwoFactor/QRCode.h"

#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"

#include "QRCode/QRCode.h"

#include <QPainter>

namespace corvane {

QRCode::QRCode(const QString& text, const QString& label, QWidget* parent)
    : QWidget(parent), m_text(text), m_hasCode(platform::QRCode::encode(text.toUtf8()).has_value()) {
    setAccessibleName(label);
    setFixedSize(sizeHint());
    // Only a missing code is hidden here; an existing one appears together with its parent.
    if (!m_hasCode)
        hide();
}

void QRCode::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    m_hasCode = platform::QRCode::encode(text.toUtf8()).has_value();
    // Comes after the flag is set, because sizeHint() reads it: 180 + 2 * 12 = 204 points a side
    // with a code, 0 without.
    setFixedSize(sizeHint());
    setVisible(m_hasCode);
    update();
}

QSize QRCode::sizeHint() const {
    return m_hasCode ? QSize(kSide + 2 * kMargin, kSide + 2 * kMargin) : QSize(0, 0);
}

// Made anew at each paint: the code is small and the view is drawn rarely.
void QRCode::paintEvent(QPaintEvent*) {
    const std::optional<platform::QRCode> code = platform::QRCode::encode(m_text.toUtf8());
    if (!code || code->size() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillRounded(painter, QRectF(rect()), kRadius, Shapes::resolved(Look::pureWhite));
    // Smoothing is for the card's round corners only.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Usually a fraction: 25 modules give 7.2 points each, so the first three start at 12, 19 and
    // 26 and the third ends at 34, being 8 wide instead of 7.
    const qreal module = qreal(kSide) / code->size();
    const QColor dark = Shapes::resolved(Look::shadow);
    for (int y = 0; y < code->size(); ++y) {
        for (int x = 0; x < code->size(); ++x) {
            if (!code->isDark(x, y))
                continue;
            // Edges on whole points, so neighbouring modules meet without seams.
            const int left = kMargin + qRound(x * module);
            const int top = kMargin + qRound(y * module);
            const int right = kMargin + qRound((x + 1) * module);
            const int bottom = kMargin + qRound((y + 1) * module);
            painter.fillRect(QRect(left, top, right - left, bottom - top), dark);
        }
    }
}

} // namespace corvane
