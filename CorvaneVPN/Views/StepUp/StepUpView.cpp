#include "Views/StepUp/StepUpView.h"

#include "Views/Common/ModelValues.h"
#include "Views/Common/PasskeyAssertion.h"
#include "Views/SignIn/CodeField.h"
#include "Views/SignIn/LabeledField.h"
#include "Views/SignIn/MethodCard.h"
#include "Views/StepUp/StepUpScreens.h"

#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Support/PageReads.h"
#include "Model/AppModel.h"
#include "Security/StepUpFlow.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

#include <QLineEdit>
#include <QPointer>

namespace corvane {

using Variant = CorvaneVPNButtonStyle::Variant;

StepUpView::StepUpView(StepUpFlow* flow, std::function<void()> onConfirmed, QWidget* parent)
    : FactorSheetFrame(QStringLiteral("Confirm it's you"), kSize, parent), m_flow(flow),
      m_onConfirmed(std::move(onConfirmed)) {
    setObjectName(QStringLiteral("step-up"));
    m_flow->setParent(this);
    // Confirming is an event, not a state shown: the page carries on once.
    connect(m_flow, &StepUpFlow::confirmedChanged, this, &StepUpView::onConfirmedChanged);
    m_reads = new PageReads(this, [this] { refresh(); });
    // A method chosen from outside the sheet (a page going on for the person) has its screen at once.
    connect(m_flow, &StepUpFlow::methodChanged, this, [this] { m_reads->refreshNow(); });
    m_reads->refreshNow();
}

StepUpView::StepUpView(AppModel& model, std::function<void()> onConfirmed, QWidget* parent)
    : StepUpView(new StepUpFlow(model.securityHost(), passkeyAssertionFor(model, nullptr)),
                 std::move(onConfirmed), parent) {
    // The methods the flow offers are the account's: they come with the user and its overview.
    m_reads->declare(model, AppValues::user, AppValues::mfa);
}

void StepUpView::refresh() {
    const std::optional<SecondFactorMethod> method = (*m_reads)(*m_flow, StepUpValues::method);
    const QList<SecondFactorMethod> methods = m_flow->methods();
    // Only the choice lists the methods: a method's own screen stays, with what is typed into it.
    const QList<SecondFactorMethod> listed = method ? QList<SecondFactorMethod>() : methods;
    if (m_screenFrom.changes({method, (*m_reads)(*m_flow, StepUpValues::sentTo), listed}))
        buildScreen();
    if (m_footerFrom.changes({method, methods.size() > 1}))
        buildFooter();
    refreshState();
}

void StepUpView::act(const std::function<void()>& action) {
    action();
    m_reads->refreshNow();
}

// The first showing picks the first screen (and sends the e-mail code when that is the only way).
void StepUpView::showEvent(QShowEvent* event) {
    FactorSheetFrame::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    act([this] { m_flow->start(); });
}

void StepUpView::buildScreen() {
    const ScreenShown& shown = *m_screenFrom.value();
    const StepUpScreen screen = stepUpScreen(shown.method, shown.sentTo);
    setHeader(screen.title, screen.text);
    auto* body = new QWidget;
    QVBoxLayout* column = Stack::vertical(body, kCardSpacing);
    using C = StepUpScreen::Controls;
    switch (screen.controls) {
    case C::methodCards:
        for (const SecondFactorMethod method : shown.methods) {
            auto* card = new MethodCard(method);
            connect(card, &MethodCard::clicked, this,
                    [this, method] { act([this, method] { m_flow->choose(method); }); });
            column->addWidget(card);
        }
        break;
    case C::codeField:
    case C::codeFieldAndResend: {
        column->setSpacing(FactorSheetFrame::kSpacing);
        auto* field = new CodeField(QStringLiteral("step-up-code"));
        connect(field, &CodeField::codeEdited, this,
                [this](const QString& code) { act([this, code] { m_flow->setCode(code); }); });
        connect(field, &CodeField::completed, this, [this] {
            if (!m_flow->busy())
                act([this] { m_flow->verify(); });
        });
        column->addWidget(field);
        if (screen.controls == C::codeFieldAndResend) {
            auto* resend = new PlainButton(QStringLiteral("resend-code"), QStringLiteral("Send a New Code"));
            CorvaneType::formLink().colored(Look::blueText).apply(resend);
            connect(resend, &PlainButton::clicked, this, [this] { act([this] { m_flow->resend(); }); });
            column->addWidget(resend, 0, Qt::AlignLeft);
        }
        break;
    }
    case C::recoveryField: {
        column->setSpacing(FactorSheetFrame::kSpacing);
        auto* field =
            new LabeledField(QStringLiteral("recovery-code"), QStringLiteral("Recovery code"), QString());
        field->edit()->setFont(Look::codeEntry().font);
        connect(field->edit(), &QLineEdit::textEdited, this,
                [this](const QString& code) { act([this, code] { m_flow->setCode(code); }); });
        connect(field->edit(), &QLineEdit::returnPressed, this,
                [this] { act([this] { m_flow->verify(); }); });
        column->addWidget(field);
        auto* submit = new CorvaneVPNButton(QStringLiteral("continue"), recoveryButtonLabel(false),
                                            {Variant::primary, kButtonHeight});
        submit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(submit, &CorvaneVPNButton::clicked, this, [this] { act([this] { m_flow->verify(); }); });
        column->addWidget(submit);
        break;
    }
    case C::passkeyButton: {
        auto* button = new CorvaneVPNButton(QStringLiteral("use-passkey"), passkeyButtonLabel(false),
                                            {Variant::primary, kButtonHeight});
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setSymbol(CorvaneVPNButton::LabelSymbol{QStringLiteral("touchid")});
        connect(button, &CorvaneVPNButton::clicked, this, [this] { act([this] { m_flow->usePasskey(); }); });
        column->addWidget(button);
        break;
    }
    }
    setControls(body);
}

void StepUpView::buildFooter() {
    auto* footer = new QWidget;
    QHBoxLayout* row = Stack::horizontal(footer, FactorSheetFrame::kFooterSpacing);
    if (showsOtherMethods(m_footerFrom.value()->method, m_footerFrom.value()->hasChoice)) {
        auto* other =
            new CorvaneVPNButton(QStringLiteral("other-method"), QStringLiteral("Choose another method"),
                                 {Variant::ghost, kFooterButtonHeight});
        other->setSymbol(CorvaneVPNButton::LabelSymbol{QStringLiteral("arrow.left")});
        connect(other, &CorvaneVPNButton::clicked, this,
                [this] { act([this] { m_flow->choose(std::nullopt); }); });
        row->addWidget(other);
    }
    Stack::addFlexibleSpace(row, 0);
    auto* cancel = new CorvaneVPNButton(QStringLiteral("cancel"), QStringLiteral("Cancel"),
                                        {Variant::outline, kFooterButtonHeight});
    connect(cancel, &CorvaneVPNButton::clicked, this, &SheetContent::dismiss);
    row->addWidget(cancel);
    setButtons(footer);
}

// Busy, code and error change what the controls allow and say; the screen itself stays.
void StepUpView::refreshState() {
    const bool busy = (*m_reads)(*m_flow, StepUpValues::busy);
    const QString& code = (*m_reads)(*m_flow, StepUpValues::code);
    const std::optional<QString>& error = (*m_reads)(*m_flow, StepUpValues::error);
    setMessage(error);
    if (auto* field = controls() ? controls()->findChild<CodeField*>() : nullptr) {
        field->setCode(code);
        field->setInvalid(error.has_value());
    }
    if (auto* field =
            controls() ? controls()->findChild<QLineEdit*>(QStringLiteral("recovery-code")) : nullptr) {
        if (field->text() != code)
            field->setText(code);
    }
    if (auto* submit =
            controls() ? controls()->findChild<CorvaneVPNButton*>(QStringLiteral("continue")) : nullptr) {
        submit->setText(recoveryButtonLabel(busy));
        submit->setEnabled(canSubmitRecoveryCode(code, busy));
    }
    if (auto* passkey =
            controls() ? controls()->findChild<CorvaneVPNButton*>(QStringLiteral("use-passkey")) : nullptr) {
        passkey->setText(passkeyButtonLabel(busy));
        passkey->setEnabled(!busy);
    }
    if (auto* resend =
            controls() ? controls()->findChild<PlainButton*>(QStringLiteral("resend-code")) : nullptr)
        resend->setEnabled(!busy);
}

// Only a change to true counts, and only once: the sheet closes first, then the page carries on.
void StepUpView::onConfirmedChanged() {
    if (!m_flow->confirmed() || m_reported)
        return;
    m_reported = true;
    std::function<void()> onConfirmed = m_onConfirmed;
    dismiss();
    if (onConfirmed)
        onConfirmed();
}

} // namespace corvane
