/*
 * Paints a round power button in layers around one centre and reports clicks to a callback.
 * setKind is the single entry for state: it updates the label and accessibility texts, starts or
 * stops the frame timer and asks for a repaint. The paint code then derives colours, halo and arc
 * from the stored kind. The arc's position comes from the wall clock, so no animation progress is
 * stored and a late frame does not slow the spin.
 */
#include "Views/Connect/ConnectButton.h"

#include "Views/Connect/ConnectLook.h"

#include "Color/Palette.h"
#include "Kit/Look/Environment.h"
#include "Kit/Symbols/Symbol.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>

namespace corvane {

ConnectButton::ConnectButton(ConnectionState::Kind kind, std::function<void()> action, QWidget* parent)
    : AbstractButton(QStringLiteral("connectButton"), parent), m_kind(kind) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // About 60 repaints a second while the timer runs.
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    // Runs even though m_kind is already set, because the texts and the timer are set up only
    // there.
    setKind(kind);
}

void ConnectButton::setKind(ConnectionState::Kind kind) {
    m_kind = kind;
    setText(connectButtonLabel(kind));
    setCheckable(false);
    setAccessibleName(connectButtonLabel(kind));
    setAccessibleDescription(kind == ConnectionState::Kind::protected_ ? QStringLiteral("selected")
                                                                       : QString());
    syncSpinner();
    update();
}

void ConnectButton::syncSpinner() {
    // Still pictures draw the arc at its start; only a live button redraws every frame.
    if (connectButtonSpins(m_kind) && !EnvironmentValues::isSnapshotRendering(this))
        m_frames.start();
    else
        m_frames.stop();
}

// The widget is sized for the halo, 244 across, in every state, so the layout does not shift when
// the halo appears.
QSize ConnectButton::sizeHint() const {
    return {int(kHaloSide), int(kHaloSide)};
}

// Only the disc, radius 94, takes clicks; the halo band around it and the corners do not.
QPainterPath ConnectButton::hitShape() const {
    QPainterPath path;
    const QPointF centre = QRectF(rect()).center();
    path.addEllipse(centre, kSide / 2, kSide / 2);
    return path;
}

void ConnectButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ConnectButtonColors colors = connectButtonColors(m_kind);
    const QPointF centre = QRectF(rect()).center();

    // The halo goes first so that the disc covers its middle and just the outer band, from radius
    // 94 to 122, stays visible.
    if (m_kind == ConnectionState::Kind::protected_) {
        painter.setPen(Qt::NoPen);
        QColor halo = Corvane::Palette::green.resolved();
        halo.setAlphaF(kHaloOpacity);
        painter.setBrush(halo);
        painter.drawEllipse(centre, kHaloSide / 2, kHaloSide / 2);
    }

    painter.setBrush(colors.disc.resolved());
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(centre, kSide / 2, kSide / 2);
    QPen ring(colors.ring.resolved(), kRingWidth);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so the radius is (188 - 2) / 2 = 93 and the ring's outer edge
    // meets the disc's at 94.
    const qreal ringRadius = (kSide - kRingWidth) / 2;
    painter.drawEllipse(centre, ringRadius, ringRadius);

    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.inner.resolved());
    painter.drawEllipse(centre, kInnerSide / 2, kInnerSide / 2);

    const SymbolStyle symbol{kSymbolSize, Font::Weight::medium};
    const qreal box = symbol.boxSide();
    symbol.paint(painter, QRectF(centre.x() - box / 2, centre.y() - box / 2, box, box),
                 QStringLiteral("power"), colors.symbol.resolved());

    if (connectButtonSpins(m_kind)) {
        const bool snapshot = EnvironmentValues::isSnapshotRendering(this);
        // The remainder keeps the value under 1200 seconds, with milliseconds kept as the
        // fraction.
        const double seconds = double(QDateTime::currentMSecsSinceEpoch() % 1'200'000) / 1000.0;
        const double angle = spinnerAngle(seconds, snapshot);
        const Color arcColor = m_kind == ConnectionState::Kind::reconnecting ? Corvane::Palette::amberText
                                                                             : Corvane::Palette::blueText;
        QPen arc(arcColor.resolved(), kArcWidth);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // (186 - 4) / 2 = 91, so the four-wide arc covers radii 89 to 93 and overlaps the inner
        // half of the ring.
        const qreal radius = (kArcSide - kArcWidth) / 2;
        const QRectF bounds(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
        // Qt counts angles anticlockwise from three o'clock in sixteenths of a degree; the arc
        // starts at three o'clock and runs clockwise, turned by the angle.
        painter.drawArc(bounds, int(-angle * 16), int(-kArcLength * 360 * 16));
    }
}

} // namespace corvane
