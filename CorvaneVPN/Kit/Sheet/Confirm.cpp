/*
 * Builds a question with its row of buttons and turns whatever ends it into at most one callback.
 * confirm() puts the content in a Sheet and connects Sheet::closed to closedWithoutAnswer(), while
 * the choice buttons go straight to answer(). Both ways meet there, and m_answered lets only the
 * first through. The cancel button and Escape call nothing themselves: they dismiss, and the
 * sheet's closing brings back the answer no.
 */
#include "Kit/Sheet/Confirm.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Sheet/Sheet.h"
#include "Kit/Text/Text.h"
#include "Type/TextStyles.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

ConfirmSheet::ConfirmSheet(Confirmation confirmation, QWidget* parent)
    : SheetContent(parent), m_confirmation(std::move(confirmation)) {
    setObjectName(QStringLiteral("confirmation"));
    setAccessibleName(m_confirmation.title);
    setAccessibleDescription(m_confirmation.message);
    QVBoxLayout* stack = Stack::vertical(this, kSpacing, Stack::Insets::all(kPadding));

    auto* title = new QLabel(m_confirmation.title, this);
    // By default a QLabel guesses the format, so a title containing markup would be rendered
    // instead of shown as written.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setObjectName(QStringLiteral("confirmationTitle"));
    displayTitle(title, kTitleSize);
    stack->addWidget(title);
    if (!m_confirmation.message.isEmpty()) {
        auto* message =
            new Text(m_confirmation.message,
                     TextStyle::corvane(14, Font::Weight::regular, P::mutedForeground).wrapping(), this);
        message->setObjectName(QStringLiteral("confirmationMessage"));
        stack->addWidget(message);
    }

    QHBoxLayout* buttons = Stack::row(kSpacing, {0, kButtonsTop, 0, 0});
    buttons->addStretch(1);
    if (m_confirmation.cancel) {
        m_cancel = new CorvaneVPNButton(QStringLiteral("cancel"), *m_confirmation.cancel,
                                        {Variant::outline, kButtonHeight}, this);
        connect(m_cancel, &QAbstractButton::clicked, this, &SheetContent::dismiss);
        buttons->addWidget(m_cancel);
    }
    for (const ConfirmChoice& choice : m_confirmation.choices) {
        auto* button = new CorvaneVPNButton(
            choice.name, choice.text,
            {choice.destructive ? Variant::destructive : Variant::primary, kButtonHeight}, this);
        connect(button, &QAbstractButton::clicked, this, [this, action = choice.chosen] { answer(action); });
        buttons->addWidget(button);
        m_choices.append(button);
    }
    stack->addLayout(buttons);

    // With two choices, 0 and 1 pick a choice, while -1 or 2 falls back to the cancel button. That
    // one is null when the confirmation has none, and then there is no default at all.
    const int index = m_confirmation.defaultChoice;
    m_default = index >= 0 && index < m_choices.size() ? static_cast<QAbstractButton*>(m_choices.at(index))
                                                       : static_cast<QAbstractButton*>(m_cancel);
    // The sheet gives its content the keyboard; the default button takes it.
    if (m_default)
        setFocusProxy(m_default);
}

// By value: the action may delete this sheet, and with it the button's connection and
// m_confirmation, while it still runs.
void ConfirmSheet::answer(std::function<void()> action) {
    if (m_answered)
        return;
    // Set before closing, since closing can come back here through closedWithoutAnswer() and would
    // run `cancelled` on top of the choice.
    m_answered = true;
    closeSheet(this);
    // Last: the answer may take the owner, and this sheet with it.
    if (action)
        action();
}

void ConfirmSheet::closedWithoutAnswer() {
    answer(m_confirmation.cancelled);
}

void ConfirmSheet::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A focused button of this sheet wins over the default: with the keyboard on the cancel
        // button, Return cancels.
        auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
        QAbstractButton* pressed = focused && isAncestorOf(focused) ? focused : m_default;
        event->accept();
        if (pressed)
            pressed->click();
        return;
    }
    case Qt::Key_Escape:
        event->accept();
        dismiss();
        return;
    default:
        SheetContent::keyPressEvent(event);
    }
}

void ConfirmSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), P::popover.resolved());
}

ConfirmSheet* confirm(QWidget* owner, Confirmation confirmation) {
    auto* content = new ConfirmSheet(std::move(confirmation));
    // One sheet per question: it goes once the answer has left the screen.
    auto* sheet = new Sheet(owner, content);
    // The Sheet deletes itself and the content once it has settled closed, so the returned pointer
    // is good only until then.
    sheet->setAfterClosing(Sheet::AfterClosing::deleteSheet);
    QObject::connect(sheet, &Sheet::closed, content, &ConfirmSheet::closedWithoutAnswer);
    sheet->open();
    return content;
}

} // namespace corvane
