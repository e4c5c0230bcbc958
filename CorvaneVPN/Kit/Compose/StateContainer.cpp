/*
 * Shows one of four faces, loading, empty, error or content, in a stacked layout, together with
 * the turning ring used by the loading face. The faces are built once in the constructor; setPhase
 * then records the phase, raises the matching face and asks for a new measurement. The size
 * methods all go through current(), so the container is as large as the face on show, not as the
 * largest of the four. Leaving the loading face hides the ring, which stops its animation.
 */
#include "Kit/Compose/StateContainer.h"

#include "Color/Palette.h"
#include "Kit/Animation/Animation.h"
#include "Kit/Compose/ComposeStyle.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Page/Headers.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStackedLayout>
#include <QVariantAnimation>

#include <cmath>

namespace corvane {

namespace P = Corvane::Palette;
using Style = ComposeStyle;

LoadingIndicator::LoadingIndicator(QWidget* parent) : QWidget(parent), m_spin(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QCoreApplication::translate("StateContainer", "Loading"));
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(900);
    // A count of -1 repeats until stopped. One turn takes 900 ms, so the angle is 180 after 450
    // ms, and the jump from 360 to 0 cannot be seen.
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toReal();
        update();
    });
}

QSize LoadingIndicator::sizeHint() const {
    const int side = int(std::ceil(Style::kSpinnerSize));
    return {side, side};
}

void LoadingIndicator::showEvent(QShowEvent*) {
    // Running only while shown spares repaints nobody sees. When animations are off or a snapshot
    // is rendered, the arc stands still at its current angle.
    if (Animation::enabled() && !EnvironmentValues::isSnapshotRendering(this))
        m_spin->start();
}

void LoadingIndicator::hideEvent(QHideEvent*) {
    m_spin->stop();
}

void LoadingIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = Style::kSpinnerWidth / 2;
    // A pen is centred on its path, so the ring is inset by half the pen's width: in a 20 pixel
    // square a width of 2 leaves an 18 pixel ring whose outer edge touches the sides.
    const QRectF ring = QRectF(rect()).adjusted(half, half, -half, -half);
    painter.setPen(QPen(Shapes::resolved(P::border), Style::kSpinnerWidth));
    painter.drawEllipse(ring);
    QPen arc(Shapes::resolved(P::mutedForeground), Style::kSpinnerWidth);
    arc.setCapStyle(Qt::RoundCap);
    // drawArc counts sixteenths of a degree, anticlockwise from three o'clock. Angle 0 therefore
    // starts at 90 degrees, the top, and angle 90 at three o'clock; the negative span runs
    // clockwise.
    painter.setPen(arc);
    // A quarter of the ring, turning clockwise.
    painter.drawArc(ring, int((90 - m_angle) * 16), -90 * 16);
}

StateContainer::StateContainer(const QString& objectName, QWidget* content, const QString& emptyText,
                               const QString& errorText, std::function<void()> retry, QWidget* parent)
    : QWidget(parent), m_content(content ? content : new QWidget) {
    setObjectName(objectName);
    m_stack = new QStackedLayout(this);
    // The stacked layout measures across all its pages; without a constraint from it, the size
    // methods below decide.
    m_stack->setSizeConstraint(QLayout::SetNoConstraint);

    m_loading = new QWidget;
    auto* loading =
        Stack::horizontal(m_loading, Style::kStateSpacing, Stack::Insets::all(Style::kStateInset));
    loading->addStretch(1);
    loading->addWidget(new LoadingIndicator(m_loading), 0, Qt::AlignVCenter);
    loading->addWidget(
        new Text(QCoreApplication::translate("StateContainer", "Loading…"), CorvaneType::notice(), m_loading),
        0, Qt::AlignVCenter);
    loading->addStretch(1);

    m_empty = new EmptyCard(emptyText);

    auto* errorColumn = new QWidget;
    auto* error = Stack::vertical(errorColumn, Style::kStateSpacing);
    m_errorText = new Text(errorText, CorvaneType::notice().wrapping(), errorColumn);
    error->addWidget(m_errorText);
    // Without a retry action the error face has only its text, and no button is made.
    if (retry) {
        m_retry = new CorvaneVPNButton(
            objectName + QStringLiteral("Retry"), QCoreApplication::translate("StateContainer", "Try Again"),
            {CorvaneVPNButtonStyle::Variant::outline, Style::kRetryHeight}, errorColumn);
        error->addWidget(m_retry, 0, Qt::AlignLeft);
        connect(m_retry, &QAbstractButton::clicked, this, [retry = std::move(retry)] { retry(); });
    }
    m_error =
        new Card(Corvane::Radius::contentCard.padding, Corvane::Radius::contentCard.radius, errorColumn);

    for (QWidget* face : {m_loading, static_cast<QWidget*>(m_empty), m_error, m_content})
        m_stack->addWidget(face);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Comes last, because a face must be in the stack before it can be made current.
    setPhase(ContentPhase::loading);
}

void StateContainer::setPhase(ContentPhase phase) {
    // Stored first, since current() reads it; the size methods do too once the layout asks again.
    m_phase = phase;
    m_stack->setCurrentWidget(current());
    updateGeometry();
}

QWidget* StateContainer::current() const {
    switch (m_phase) {
    case ContentPhase::loading:
        return m_loading;
    case ContentPhase::empty:
        return m_empty;
    case ContentPhase::error:
        return m_error;
    case ContentPhase::content:
        return m_content;
    }
    // Reached only by a value outside the enumeration.
    return m_content;
}

QSize StateContainer::sizeHint() const {
    // A plain widget without a layout hints at -1 by -1; if its minimum height is 120, this gives
    // 0 by 120 instead.
    return current()->sizeHint().expandedTo(current()->minimumSize());
}

QSize StateContainer::minimumSizeHint() const {
    return current()->minimumSizeHint().expandedTo(current()->minimumSize());
}

bool StateContainer::hasHeightForWidth() const {
    // Follows the current face, so the answer can change with the phase.
    return current()->hasHeightForWidth();
}

int StateContainer::heightForWidth(int width) const {
    return current()->heightForWidth(width);
}

void StateContainer::setEmptyText(const QString& text) {
    // The face exists in every phase, so its text can be changed while another one shows.
    m_empty->text()->setText(text);
}

void StateContainer::setErrorText(const QString& text) {
    m_errorText->setText(text);
}

} // namespace corvane
