/*
 * Supplies small parts for forms and cards: texts that follow their state, a painted box around a
 * frameless line edit, colours for stock controls and a check on a stored exception. The parts
 * don't call each other; callers hand each one its state. The box resolves its colours at every
 * paint, while a stock control's palette holds colours already resolved and so has to be filled
 * again when the scheme changes.
 */
#include "Views/Common/AccountComponents.h"

#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "Kit/Compose/EditColours.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Problems/APIProblem.h"
#include "Type/CorvaneType.h"

#include <QLineEdit>
#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;

ActionMessageText::ActionMessageText(QWidget* parent)
    : Text(QString(), CorvaneType::message().wrapping(), parent) {
    setObjectName(QStringLiteral("action-message"));
    hide();
}

void ActionMessageText::setMessage(const std::optional<ActionMessage>& message) {
    m_message = message;
    if (message) {
        // The colour depends on whether the action failed, so the style is set again with each
        // message. Without a message the old text stays in place, hidden.
        setStyle(CorvaneType::message().colored(message->failed ? P::destructive : P::greenText).wrapping());
        setText(message->text);
    }
    setVisible(message.has_value());
}

InputBox::InputBox(const QString& objectName, const QString& placeholder, QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Stack::horizontal(this, 0, {kInset, 0, kInset, 0})->addWidget(m_edit, 1, Qt::AlignVCenter);
    m_edit->setObjectName(objectName);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(placeholder);
    m_edit->setAccessibleName(placeholder);
    m_edit->setFont(CorvaneType::formField().drawnFont());
    followBrandEditColours(m_edit);
    // Focus given to the box passes to the line edit, so callers can treat the box as the field
    // itself.
    setFocusProxy(m_edit);
}

void InputBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF shape(rect());
    Shapes::fillRounded(painter, shape, kRadius, Shapes::resolved(P::lineStrong, 0.3));
    Shapes::strokeRoundedInside(painter, shape, kRadius, 1, Shapes::resolved(P::lineStrong));
}

CardTitle::CardTitle(const QString& title, std::optional<QString> detail, QWidget* parent)
    : QWidget(parent), m_title(new Text(title, CorvaneType::rowTitle().wrapping())) {
    QVBoxLayout* column = Stack::vertical(this, kSpacing);
    column->addWidget(m_title);
    // An empty string still makes the detail line, which setDetail can fill later. With nullopt
    // there is no line, and setDetail does nothing.
    if (detail) {
        m_detail = new Text(*detail, CorvaneType::rowDetail().wrapping());
        column->addWidget(m_detail);
    }
}

void CardTitle::setDetail(const QString& detail) {
    if (m_detail)
        m_detail->setText(detail);
}

namespace {

void applyControlColours(QWidget* control) {
    // Starts from the control's current palette, so roles not named below keep their colours.
    QPalette palette = control->palette();
    for (const auto role : {QPalette::Base, QPalette::Button, QPalette::Window, QPalette::AlternateBase})
        palette.setColor(role, Look::softFill.resolved());
    for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(role, P::foreground.resolved());
    palette.setColor(QPalette::Highlight, P::blueTint.resolved());
    palette.setColor(QPalette::HighlightedText, P::foreground.resolved());
    control->setPalette(palette);
}

} // namespace

void applyControlLook(QWidget* control) {
    control->setFont(CorvaneType::formField().drawnFont());
    applyControlColours(control);
    // The control is the connection's context object, so the connection ends when the control is
    // destroyed and the captured pointer isn't used after that.
    QObject::connect(&AppliedAppearance::shared(), &AppliedAppearance::schemeChanged, control,
                     [control] { applyControlColours(control); });
}

bool isStepUpRequired(const std::exception_ptr& failure) {
    try {
        // An exception_ptr can be examined only by rethrowing it, and it must hold an exception.
        // Failures other than an APIProblem answer false.
        std::rethrow_exception(failure);
    } catch (const APIProblem& problem) {
        return problem.isStepUpRequired();
    } catch (...) {
        return false;
    }
}

} // namespace corvane
