/*
 * Wraps a laid-out content in a button that performs an intent. Mouse events pass through the
 * children to the button, which reports the click; sizes come from the content's layout.
 */
#include "WidgetViews/IntentButton.h"

#include <QBoxLayout>
#include <QChildEvent>

namespace corvane {

namespace {

void letClicksThrough(QObject* object) {
    // The attribute covers a widget's own children too, so marking direct children is enough. The
    // layout is also a child object, but no widget, and is skipped.
    if (auto* widget = qobject_cast<QWidget*>(object))
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

IntentButton::IntentButton(const QString& objectName, AnyIntent intent, QBoxLayout* content, QWidget* parent)
    : AbstractButton(objectName, parent), m_intent(std::move(intent)) {
    setCursor(Qt::PointingHandCursor);
    // A button's usual policy would keep it at its full size hint; content decides here.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes the widgets already in the content children of this button.
    setLayout(content);
    for (QObject* child : children())
        letClicksThrough(child);
    connect(this, &QAbstractButton::clicked, this, [this] { m_intent.perform(); });
}

QSize IntentButton::sizeHint() const {
    return layout() ? layout()->sizeHint() : AbstractButton::sizeHint();
}

QSize IntentButton::minimumSizeHint() const {
    // The layout's minimum lets content narrower than its hint, such as a FittedLine, shrink.
    return layout() ? layout()->minimumSize() : AbstractButton::minimumSizeHint();
}

// Draws nothing itself; the child widgets paint the content.
void IntentButton::paintEvent(QPaintEvent*) {}

void IntentButton::childEvent(QChildEvent* event) {
    AbstractButton::childEvent(event);
    // Catches widgets added after construction.
    if (event->added())
        letClicksThrough(event->child());
}

} // namespace corvane
