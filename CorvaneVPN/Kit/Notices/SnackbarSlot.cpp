/*
 * Shows one current snackbar while earlier ones are still moving out. Each is paired with an
 * animated amount, 0 for out of place and 1 for at rest, from which both its opacity and its
 * offset follow. present() moves the old pair to the leaving list and starts a new one; every
 * change of an amount runs place(), and left() deletes a pair once its motion has finished. The
 * slot is hidden whenever it holds neither a current nor a leaving snackbar.
 */
#include "Kit/Notices/SnackbarSlot.h"

#include "Kit/Animation/Animation.h"

#include <QGraphicsOpacityEffect>

#include <algorithm>

namespace corvane {

namespace {
// The whole page moves on this spring when the snackbar changes.
Curve snackbarSpring() {
    return Curve::spring(0.25, 0.85);
}
} // namespace

SnackbarSlot::SnackbarSlot(QMargins margins, QWidget* parent) : QWidget(parent), m_margins(margins) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setVisible(false);
}

// Takes over the snackbar as a child; null clears the slot. An unmoving replacement must be a
// different widget, since the old one is already due for deletion when the new one is set.
void SnackbarSlot::present(QWidget* snackbar, bool moving) {
    if (!moving && m_current.widget && snackbar) {
        // The same snackbar drawn afresh: it keeps the place and the motion of the one it replaces.
        m_current.widget->deleteLater();
        m_current.widget = snackbar;
        // setParent() hides a widget, so show() has to follow.
        snackbar->setParent(this);
        apply(m_current);
        snackbar->show();
        updateGeometry();
        place();
        return;
    }
    if (m_current.widget) {
        Shown out = m_current;
        // Listed before the animation starts, so left() finds the entry even if the motion ends at
        // once. The amount keeps its link to place() from when it was current.
        m_leaving.append(out);
        connect(out.amount, &Animation::finished, this, [this, amount = out.amount] { left(amount); });
        out.amount->animateTo(0, snackbarSpring());
    } else if (m_current.amount) {
        m_current.amount->deleteLater();
    }
    m_current = {};
    if (snackbar) {
        // Visible first: a hidden slot would skip the motion.
        setVisible(true);
        snackbar->setParent(this);
        m_current = {snackbar, new Animation(this, 0)};
        connect(m_current.amount, &Animation::valueChanged, this, &SnackbarSlot::place);
        // Sets the starting opacity before the snackbar is first shown.
        apply(m_current);
        snackbar->show();
        m_current.amount->animateTo(1, snackbarSpring());
    }
    // The parent's layout reacts to this later and resizes the slot, which runs place() again; the
    // direct call covers the time until then.
    updateGeometry();
    place();
    if (!m_current.widget && m_leaving.isEmpty())
        setVisible(false);
}

void SnackbarSlot::left(Animation* amount) {
    // Looked up by animation, as positions in the list shift when several leave. A repeated signal
    // finds nothing and is ignored.
    const auto it = std::find_if(m_leaving.begin(), m_leaving.end(),
                                 [amount](const Shown& shown) { return shown.amount == amount; });
    if (it == m_leaving.end())
        return;
    if (it->widget)
        it->widget->deleteLater();
    m_leaving.erase(it);
    amount->deleteLater();
    updateGeometry();
    if (!m_current.widget && m_leaving.isEmpty())
        setVisible(false);
    place();
}

QList<QWidget*> SnackbarSlot::leaving() const {
    QList<QWidget*> out;
    for (const Shown& shown : m_leaving)
        if (shown.widget)
            out.append(shown.widget);
    return out;
}

// Returns -1 for null or a widget not held here, which differs from 0, a held snackbar that is
// fully out.
qreal SnackbarSlot::presence(const QWidget* snackbar) const {
    if (snackbar && m_current.widget == snackbar)
        return m_current.amount->value();
    for (const Shown& shown : m_leaving)
        if (snackbar && shown.widget == snackbar)
            return shown.amount->value();
    return -1;
}

int SnackbarSlot::heightOf(QWidget* widget, int width) const {
    // Measured at the capped width it will really get, so that wrapped text yields the right
    // height.
    const int wide = std::min(width, widget->maximumWidth());
    return widget->hasHeightForWidth() ? widget->heightForWidth(wide) : widget->sizeHint().height();
}

int SnackbarSlot::heightForWidth(int width) const {
    const int inner = width - m_margins.left() - m_margins.right();
    int height = 0;
    if (m_current.widget)
        height = heightOf(m_current.widget, inner);
    // Snackbars overlap, so the tallest counts, not the sum: heights 44 and 62 with vertical
    // margins of 26 give 88. An empty slot takes no height, not even its margins.
    for (const Shown& shown : m_leaving)
        if (shown.widget)
            height = std::max(height, heightOf(shown.widget, inner));
    return height > 0 ? height + m_margins.top() + m_margins.bottom() : 0;
}

QSize SnackbarSlot::sizeHint() const {
    int width = 0;
    if (m_current.widget)
        width = std::min(m_current.widget->sizeHint().width(), m_current.widget->maximumWidth());
    width += m_margins.left() + m_margins.right();
    // Before the first layout the slot has no width, so the hinted one is used to measure the
    // height.
    return {width, heightForWidth(this->width() > 0 ? this->width() : width)};
}

void SnackbarSlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void SnackbarSlot::apply(const Shown& shown) {
    if (!shown.widget)
        return;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(shown.widget->graphicsEffect());
    if (!effect) {
        // A widget holds one graphics effect, so an opacity effect is reused, and one of another
        // kind is deleted and replaced here.
        effect = new QGraphicsOpacityEffect(shown.widget);
        shown.widget->setGraphicsEffect(effect);
    }
    const qreal amount = shown.amount->value();
    // Opacity is clamped because a spring can overshoot; place() uses the raw amount, so the
    // position may overshoot too.
    effect->setOpacity(std::clamp(amount, 0.0, 1.0));
    // At rest the snackbar draws itself, sharp.
    effect->setEnabled(amount < 1);
}

void SnackbarSlot::place() {
    const QRect inner = rect().marginsRemoved(m_margins);
    auto lay = [&](const Shown& shown) {
        if (!shown.widget)
            return;
        apply(shown);
        const int width = std::min(inner.width(), shown.widget->maximumWidth());
        const int height = heightOf(shown.widget, inner.width());
        // Out of place, it sits below the slot's bottom edge.
        const qreal away = (1 - shown.amount->value()) * (height + m_margins.bottom());
        // QRect::bottom() is the last row inside, hence the + 1. In a slot 100 high with a bottom
        // margin of 16, a snackbar 40 high rests at 44; at amount 0 it is moved down by 56 to 100,
        // just out of view.
        shown.widget->setGeometry(inner.left() + (inner.width() - width) / 2,
                                  inner.bottom() + 1 - height + qRound(away), width, height);
    };
    for (const Shown& shown : m_leaving)
        lay(shown);
    lay(m_current);
}

} // namespace corvane
