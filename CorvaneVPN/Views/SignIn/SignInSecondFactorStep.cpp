#include "Views/SignIn/SignInSecondFactorStep.h"

#include "Views/Common/ModelValues.h"
#include "Views/SignIn/CodeField.h"
#include "Views/SignIn/LabeledField.h"
#include "Views/SignIn/MethodCard.h"
#include "Views/SignIn/SignInDecisions.h"

#include "SignIn/SignInFlow.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

SignInSecondFactorStep::SignInSecondFactorStep(SignInFlow& flow, QWidget* parent)
    : SignInStepView(parent), m_flow(flow) {
    auto* stack = Stack::vertical(this, kStepSpacing);
    const QString eyebrow = tr("Two-factor authentication");
    const std::optional<SecondFactorMethod> method = flow.method();
    if (!method) {
        stack->addWidget(new SignInStepHeader(eyebrow, tr("Confirm it's you"),
                                              tr("Choose how you'd like to confirm this sign-in."), this));
        stack->addWidget(chooser());
    } else {
        const auto header = SignInDecisions::methodHeader(*method);
        stack->addWidget(new SignInStepHeader(eyebrow, header.title, header.subtitle, this));
        switch (*method) {
        case SecondFactorMethod::passkey:
            stack->addWidget(passkeyBody());
            break;
        case SecondFactorMethod::recoveryCode:
            stack->addWidget(recoveryBody());
            break;
        default:
            stack->addWidget(authenticatorBody());
            break;
        }
    }
    stack->addWidget(bottomLinks(method.has_value()));
    reads().refreshNow();
}

QWidget* SignInSecondFactorStep::chooser() {
    auto* list = new QWidget(this);
    auto* stack = Stack::vertical(list, 8);
    for (SecondFactorMethod method : m_flow.methods()) {
        auto* card = new MethodCard(method, list);
        connect(card, &QAbstractButton::clicked, this,
                [this, method] { act([this, method] { m_flow.choose(method); }); });
        stack->addWidget(card);
    }
    return list;
}

QWidget* SignInSecondFactorStep::passkeyBody() {
    auto* body = new QWidget(this);
    auto* stack = Stack::vertical(body, 16);
    m_passkey = signInButton(QStringLiteral("usePasskey"), QString(), Variant::primary, 44, body);
    m_passkey->setSymbol(CorvaneVPNButton::LabelSymbol{QStringLiteral("touchid"), false, 15});
    connect(m_passkey, &QAbstractButton::clicked, this, [this] { act([this] { m_flow.usePasskey(); }); });
    stack->addWidget(m_passkey);
    m_error = new SignInErrorLine(body);
    stack->addWidget(m_error);
    return body;
}

QWidget* SignInSecondFactorStep::recoveryBody() {
    auto* body = new QWidget(this);
    auto* stack = Stack::vertical(body, 16);
    auto* field = new LabeledField(QStringLiteral("recoveryCode"), tr("Recovery code"), QString(), body);
    m_recovery = field->edit();
    m_recovery->setFont(Look::codeEntry().upper().drawnFont());
    actOnTextChange(m_recovery, [this](const QString& text) { m_flow.setSecondCode(text); });
    connect(m_recovery, &QLineEdit::returnPressed, this,
            [this] { act([this] { m_flow.verifySecondFactor(); }); });
    stack->addWidget(field);
    m_error = new SignInErrorLine(body);
    stack->addWidget(m_error);
    m_recoveryContinue =
        signInButton(QStringLiteral("recoveryContinue"), QString(), Variant::primary, 44, body);
    connect(m_recoveryContinue, &QAbstractButton::clicked, this,
            [this] { act([this] { m_flow.verifySecondFactor(); }); });
    stack->addWidget(m_recoveryContinue);
    return body;
}

QWidget* SignInSecondFactorStep::authenticatorBody() {
    auto* body = new QWidget(this);
    auto* stack = Stack::vertical(body, 16);
    m_code = new CodeField(QStringLiteral("secondCode"), body);
    connect(m_code, &CodeField::codeEdited, this,
            [this](const QString& code) { act([this, code] { m_flow.setSecondCode(code); }); });
    connect(m_code, &CodeField::completed, this, [this] {
        if (!m_flow.busy())
            act([this] { m_flow.verifySecondFactor(); });
    });
    stack->addWidget(m_code, 0, Qt::AlignLeft);
    m_error = new SignInErrorLine(body);
    stack->addWidget(m_error);
    m_checking = new Text(tr("Checking your code…"), CorvaneType::lead(), body);
    stack->addWidget(m_checking);
    return body;
}

QWidget* SignInSecondFactorStep::bottomLinks(bool methodChosen) {
    auto* links = new QWidget(this);
    auto* stack = Stack::vertical(links, 4);
    stack->addWidget(new RowDivider(links));
    stack->addSpacing(16 - 4);
    if (methodChosen && m_flow.hasOtherMethods()) {
        auto* other = signInButton(QStringLiteral("chooseAnotherMethod"), tr("Choose another method"),
                                   Variant::ghost, 40, links, false);
        other->setSymbol(CorvaneVPNButton::LabelSymbol{QStringLiteral("arrow.left"), false, 13});
        connect(other, &QAbstractButton::clicked, this,
                [this] { act([this] { m_flow.choose(std::nullopt); }); });
        stack->addWidget(leadingAligned(other, links));
    }
    auto* again = signInButton(QStringLiteral("startAgain"), tr("Start Again with Another Email"),
                               Variant::ghost, 40, links, false);
    again->setForeground(P::mutedForeground);
    connect(again, &QAbstractButton::clicked, this, [this] { act([this] { m_flow.restart(); }); });
    stack->addWidget(leadingAligned(again, links));
    return links;
}

void SignInSecondFactorStep::refresh() {
    const bool busy = reads()(m_flow, SignInValues::busy);
    const std::optional<QString>& error = reads()(m_flow, SignInValues::error);
    const QString& secondCode = reads()(m_flow, SignInValues::secondCode);
    if (m_error)
        m_error->show(error);
    if (m_passkey) {
        m_passkey->setText(SignInDecisions::passkeyLabel(busy));
        m_passkey->setEnabled(!busy);
    }
    if (m_recovery) {
        syncText(m_recovery, secondCode);
        m_recoveryContinue->setText(SignInDecisions::recoveryContinueLabel(busy));
        m_recoveryContinue->setEnabled(!busy && !secondCode.isEmpty());
    }
    if (m_code) {
        if (m_code->code() != secondCode)
            m_code->setCode(secondCode);
        m_code->setInvalid(error.has_value());
        m_checking->setVisible(busy);
    }
}

} // namespace corvane
