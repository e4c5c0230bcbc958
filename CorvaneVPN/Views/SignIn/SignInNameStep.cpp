/*
 * Holds two steps that follow the same pattern: build the widgets once, then let apply copy the
 * screen's state into them. The name step also sends edits and the submit action to the flow,
 * while the done step only displays. Both need the screen to outlive them, since their updates are
 * read from it.
 */
#include "Views/SignIn/SignInNameStep.h"

#include "Views/SignIn/LabeledField.h"

#include "Screens/SignIn/SignInScreen.h"

#include "Kit/Compose/StateContainer.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Support/Shows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane {

using Variant = CorvaneVPNButtonStyle::Variant;

SignInNameStep::SignInNameStep(SignInScreen& screen, QWidget* parent) : QWidget(parent) {
    SignInFlow& flow = screen.flow();
    auto* stack = Stack::vertical(this, kStepSpacing);
    stack->addWidget(new SignInStepHeader(std::nullopt, tr("What should we call you?"),
                                          tr("We'll use your name on invoices and team invitations."), this));
    auto* form = new QWidget(this);
    auto* formStack = Stack::vertical(form, 16);
    // The two fields have equal stretch, so they share the row's width evenly with 12 between
    // them.
    auto* names = Stack::row(12);
    m_first = new LabeledField(QStringLiteral("firstName"), tr("First name"), QString(), form);
    m_last = new LabeledField(QStringLiteral("lastName"), tr("Last name"), QString(), form);
    connect(m_first->edit(), &QLineEdit::textChanged, &flow, &SignInFlow::setFirstName);
    connect(m_last->edit(), &QLineEdit::textChanged, &flow, &SignInFlow::setLastName);
    // Only the last-name field submits on Return; in the first-name field Return has no connection
    // here.
    connect(m_last->edit(), &QLineEdit::returnPressed, &flow, &SignInFlow::submitName);
    names->addWidget(m_first, 1);
    names->addWidget(m_last, 1);
    formStack->addLayout(names);
    m_error = new SignInErrorLine(form);
    formStack->addWidget(m_error);
    m_continue = signInButton(QStringLiteral("nameContinue"), QString(), Variant::primary, 44, form);
    connect(m_continue, &QAbstractButton::clicked, &flow, &SignInFlow::submitName);
    formStack->addWidget(m_continue);
    stack->addWidget(form);
    // Stays last, since apply writes to the fields, error line and button made above.
    shows(this, &screen, &SignInScreen::nameStepChanged, &SignInScreen::nameStep, &SignInNameStep::apply);
}

void SignInNameStep::apply(const SignInNameShown& shown) {
    // A field with focus keeps what is being typed; the other takes the state's text if it
    // differs.
    showText(m_first->edit(), shown.firstName);
    showText(m_last->edit(), shown.lastName);
    m_error->show(shown.error);
    m_continue->setText(shown.continueLabel);
    m_continue->setEnabled(shown.canContinue);
}

// The subtitle starts empty and is filled by apply. The loading indicator is kept in no member, as
// nothing changes it later; its parent owns it.
SignInDoneStep::SignInDoneStep(SignInScreen& screen, QWidget* parent) : QWidget(parent) {
    auto* stack = Stack::vertical(this, kStepSpacing);
    m_header = new SignInStepHeader(std::nullopt, tr("You're signed in"), QString(), this);
    stack->addWidget(m_header);
    m_error = new SignInErrorLine(this);
    stack->addWidget(m_error);
    stack->addWidget(new LoadingIndicator(this), 0, Qt::AlignLeft);
    shows(this, &screen, &SignInScreen::doneStepChanged, &SignInScreen::doneStep, &SignInDoneStep::apply);
}

// An error appears between the header and the indicator, which stays visible either way.
void SignInDoneStep::apply(const SignInDoneShown& shown) {
    m_header->setSubtitle(shown.subtitle);
    m_error->show(shown.error);
}

} // namespace corvane
