/*
 * Animates a widget's height between nothing and that of its content. setShown records the target
 * and starts m_amount; each value it reports comes back through onAmount, which places the content
 * and asks the parent layout to measure again. The size methods scale the content's height by the
 * same amount, so the layout moves along with the animation. The content sits in no layout here,
 * so placeContent sets its geometry by hand.
 */
#include "Kit/Compose/Reveal.h"

#include "Kit/Support/BoolState.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>

#include <cmath>

namespace corvane {

Reveal::Reveal(QWidget* content, BoolState* shown, QWidget* parent)
    : QWidget(parent), m_content(content), m_amount(this) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (m_content) {
        m_content->setParent(this);
        m_content->installEventFilter(this);
        m_content->hide();
    }
    connect(&m_amount, &Animation::valueChanged, this, &Reveal::onAmount);
    // An explicit hide, so showing the parent does not show a closed reveal.
    QWidget::setVisible(false);
    if (shown) {
        connect(shown, &BoolState::changed, this, &Reveal::setShown);
        setShown(shown->value());
    }
}

void Reveal::setShown(bool shown) {
    // m_shown is the target, not the position: repeating it does not restart the animation, while
    // the opposite value turns it round midway.
    if (m_shown == shown)
        return;
    m_shown = shown;
    if (shown) {
        // Visible first, so that the animation sees a widget on screen and moves.
        QWidget::setVisible(true);
        if (m_content)
            m_content->show();
    }
    m_amount.animateTo(shown ? 1 : 0, m_curve);
    updateGeometry();
}

void Reveal::setSlidesIn(bool slides) {
    m_slides = slides;
    // An effect the content already has is kept; if it is not an opacity effect, the content
    // slides without fading.
    if (m_content && slides && !m_content->graphicsEffect())
        m_content->setGraphicsEffect(new QGraphicsOpacityEffect(m_content));
    placeContent();
}

void Reveal::placeContent() {
    if (!m_content)
        return;
    const int height = contentHeight(width());
    // A spring may pass the end; the content never leaves its place below the top edge for that.
    const qreal amount = std::clamp<qreal>(m_amount.value(), 0, 1);
    // At a height of 100 and an amount of 0.25 the offset is -75, so the content's lowest 25
    // pixels fill the 25 pixels then open.
    const int offset = m_slides ? -int(std::lround((1 - amount) * height)) : 0;
    m_content->setGeometry(0, offset, width(), height);
    if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(m_content->graphicsEffect()); fade && m_slides) {
        fade->setOpacity(amount);
        // At rest the content draws straight, not through the effect.
        fade->setEnabled(amount < 1);
    }
}

void Reveal::onAmount(qreal amount) {
    // Testing m_shown keeps an opening that still reports 0 from hiding itself again.
    if (amount <= 0 && !m_shown) {
        if (m_content)
            m_content->hide();
        QWidget::setVisible(false);
    }
    placeContent();
    updateGeometry();
}

int Reveal::contentHeight(int width) const {
    if (!m_content)
        return 0;
    // A content without a layout has no size hint: its minimum (a fixed height) stands in.
    const int least = m_content->minimumHeight();
    if (m_content->hasHeightForWidth() && width > 0)
        return std::max(least, m_content->heightForWidth(width));
    return std::max(least, m_content->sizeHint().height());
}

QSize Reveal::sizeHint() const {
    const QSize content = m_content ? m_content->sizeHint() : QSize();
    // Rounded up: half of 41 is 20.5 and gives 21. Before the first layout the content's own width
    // hint is used for measuring.
    return {content.width(), int(std::ceil(contentHeight(width() > 0 ? width() : content.width()) *
                                           std::clamp<qreal>(m_amount.value(), 0, 1)))};
}

QSize Reveal::minimumSizeHint() const {
    return {m_content ? m_content->minimumSizeHint().width() : 0, sizeHint().height()};
}

int Reveal::heightForWidth(int width) const {
    return int(std::ceil(contentHeight(width) * std::clamp<qreal>(m_amount.value(), 0, 1)));
}

void Reveal::resizeEvent(QResizeEvent*) {
    placeContent();
}

bool Reveal::eventFilter(QObject* watched, QEvent* event) {
    // With no layout between the two, this event is how a change inside the content reaches the
    // reveal's height.
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        placeContent();
        updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane
