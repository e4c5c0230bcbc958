/*
 * Shows the time elapsed since a fixed start. No count is kept: each paint works the text out
 * afresh from the environment's current time, so a late or missed tick cannot make it drift. The
 * timer merely asks for repaints, and runs between show and hide.
 */
#include "WidgetViews/ConnectionTimer.h"

#include "Kit/Look/Environment.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace corvane {

ConnectionTimer::ConnectionTimer(std::optional<QDateTime> since, bool showsHours, const TextStyle& style,
                                 QWidget* parent)
    : QWidget(parent), m_since(std::move(since)), m_showsHours(showsHours), m_style(style) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

QString ConnectionTimer::text(const std::optional<QDateTime>& since, bool showsHours, const QDateTime& now) {
    if (!since)
        return QStringLiteral("--:--");
    // A start later than now counts as zero.
    const qint64 total = std::max<qint64>(0, since->secsTo(now));
    const qint64 seconds = total % 60;
    // Minutes run on past 59 here: 3723 seconds give 62:03, and 1:02:03 with hours. The padding is
    // a minimum width, so 100 minutes take three digits.
    if (!showsHours)
        return QStringLiteral("%1:%2")
            .arg(total / 60, 2, 10, QLatin1Char('0'))
            .arg(seconds, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600)
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

QString ConnectionTimer::text() const {
    return text(m_since, m_showsHours, EnvironmentValues::now(this));
}

QSize ConnectionTimer::sizeHint() const {
    // Measures the text of this moment, so the hint changes as the time gains digits; a holder
    // that needs a steady width has to fix it.
    const QFontMetricsF metrics(m_style.drawnFont());
    return {int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height()))};
}

void ConnectionTimer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(m_style.drawnFont());
    painter.setPen(m_style.color.resolved());
    painter.drawText(rect(), int(Qt::AlignLeft | Qt::AlignVCenter), text());
}

void ConnectionTimer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without a start the text stays the same, so there is nothing to tick for.
    if (m_since && !EnvironmentValues::isSnapshotRendering(this))
        m_tick.start();
}

void ConnectionTimer::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Stopping a timer that was never started does nothing.
    m_tick.stop();
}

} // namespace corvane
