/*
 * Encodes a text once at construction and keeps its modules as a flat list of flags, which each
 * paint scales to the fixed code area.
 */
#include "Views/Help/StoreCodeView.h"

#include "Kit/Look/Look.h"
#include "QRCode/QRCode.h"

#include <QPainter>

namespace corvane {

StoreCodeView::StoreCodeView(const QByteArray& text, QWidget* parent) : QWidget(parent) {
    setFixedSize(kCodeSide + 2 * kMargin, kCodeSide + 2 * kMargin);
    // When encoding fails, m_size stays 0; hasCode is then false and painting stops after the
    // white background.
    if (const auto code = platform::QRCode::encode(text)) {
        m_size = code->size();
        for (int y = 0; y < m_size; ++y)
            for (int x = 0; x < m_size; ++x)
                m_dark.append(code->isDark(x, y));
    }
}

void StoreCodeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Look::pureWhite.resolved());
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
    if (m_size == 0)
        return;
    // Module edges often fall between pixels; smoothing them would leave faint seams between
    // neighbouring dark squares.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Look::shadow.resolved());
    // A code of 25 modules gives 180 / 25 = 7.2 points for each.
    const qreal module = qreal(kCodeSide) / m_size;
    for (int y = 0; y < m_size; ++y)
        for (int x = 0; x < m_size; ++x)
            if (m_dark[y * m_size + x])
                painter.drawRect(QRectF(kMargin + x * module, kMargin + y * module, module, module));
}

} // namespace corvane
