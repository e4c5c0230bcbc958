#include "Views/SignIn/SignInNameStep.h"

#include "Views/Common/ModelValues.h"
#include "Views/SignIn/LabeledField.h"
#include "Views/SignIn/SignInDecisions.h"

#include "SignIn/SignInFlow.h"

#include "Kit/Compose/StateContainer.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Support/PageReads.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane {

using Variant = CorvaneVPNButtonStyle::Variant;

SignInNameStep::SignInNameStep(SignInFlow& flow, QWidget* parent) : SignInStepView(parent), m_flow(flow) {
    auto* stack = Stack::vertical(this, kStepSpacing);
    stack->addWidget(new SignInStepHeader(std::nullopt, tr("What should we call you?"),
                                          tr("We'll use your name on invoices and team invitations."), this));
    auto* form = new QWidget(this);
    auto* formStack = Stack::vertical(form, 16);
    auto* names = Stack::row(12);
    m_first = new LabeledField(QStringLiteral("firstName"), tr("First name"), QString(), form);
    m_last = new LabeledField(QStringLiteral("lastName"), tr("Last name"), QString(), form);
    actOnTextChange(m_first->edit(), [this](const QString& text) { m_flow.setFirstName(text); });
    actOnTextChange(m_last->edit(), [this](const QString& text) { m_flow.setLastName(text); });
    connect(m_last->edit(), &QLineEdit::returnPressed, this,
            [this] { act([this] { m_flow.submitName(); }); });
    names->addWidget(m_first, 1);
    names->addWidget(m_last, 1);
    formStack->addLayout(names);
    m_error = new SignInErrorLine(form);
    formStack->addWidget(m_error);
    m_continue = signInButton(QStringLiteral("nameContinue"), QString(), Variant::primary, 44, form);
    connect(m_continue, &QAbstractButton::clicked, this, [this] { act([this] { m_flow.submitName(); }); });
    formStack->addWidget(m_continue);
    stack->addWidget(form);
    reads().refreshNow();
}

void SignInNameStep::refresh() {
    syncText(m_first->edit(), reads()(m_flow, SignInValues::firstName));
    syncText(m_last->edit(), reads()(m_flow, SignInValues::lastName));
    m_error->show(reads()(m_flow, SignInValues::error));
    const bool busy = reads()(m_flow, SignInValues::busy);
    m_continue->setText(SignInDecisions::nameContinueLabel(busy));
    m_continue->setEnabled(!busy && reads()(m_flow, SignInValues::canSubmitName));
}

SignInDoneStep::SignInDoneStep(SignInFlow& flow, const AppModel& model, QWidget* parent)
    : SignInStepView(parent), m_flow(flow), m_model(model) {
    auto* stack = Stack::vertical(this, kStepSpacing);
    m_header = new SignInStepHeader(std::nullopt, tr("You're signed in"), QString(), this);
    stack->addWidget(m_header);
    m_error = new SignInErrorLine(this);
    stack->addWidget(m_error);
    stack->addWidget(new LoadingIndicator(this), 0, Qt::AlignLeft);
    reads().refreshNow();
}

void SignInDoneStep::refresh() {
    const DeviceList& devices = reads()(m_model, AppValues::devices);
    m_header->setSubtitle(SignInDecisions::doneSubtitle(devices.used, devices.limit));
    m_error->show(reads()(m_flow, SignInValues::error));
}

} // namespace corvane
