/*
 * Draws the row background beneath the child labels and leaves the intent to IntentButton. The
 * rendering mode is looked up at each paint and not stored, so a mode change needs only a repaint.
 */
#include "WidgetViews/PlaceRowButton.h"

#include "WidgetViews/PlaceRowBackground.h"

#include <QBoxLayout>
#include <QPainter>

namespace corvane {

namespace {

constexpr int kHorizontalPadding = 11;

} // namespace

// The "place:" prefix keeps row identifiers apart from the plain "connect" of the connect buttons.
// The row stretches in width, while its height stays at the size hint or minimumHeight, whichever
// is larger.
PlaceRowButton::PlaceRowButton(const QString& placeID, AnyIntent intent, QBoxLayout* content, bool current,
                               qreal radius, int minimumHeight, QWidget* parent)
    : IntentButton(QStringLiteral("place:") + placeID, std::move(intent), content, parent),
      m_current(current), m_radius(radius) {
    content->setContentsMargins(kHorizontalPadding, 0, kHorizontalPadding, 0);
    setMinimumHeight(minimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PlaceRowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PlaceRowBackground::of(WidgetEnvironment::renderingMode(this), m_current)
        .paint(painter, QRectF(rect()), m_radius);
}

} // namespace corvane
