#include "Views/SignIn/SignInEmailStep.h"

#include "Views/Common/ModelValues.h"
#include "Views/Common/OpenURL.h"
#include "Views/SignIn/LabeledField.h"
#include "Views/SignIn/OrDivider.h"
#include "Views/SignIn/SignInDecisions.h"

#include "Links/Links.h"
#include "SignIn/SignInFlow.h"

#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Support/PageReads.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

QLabel* termsLine(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("termsLine"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setFont(CorvaneType::caption().font);
    const auto colour = [label] {
        // Rich text takes the links' colour from the markup, not from the palette.
        const QString muted = P::mutedForeground.resolved().name();
        QString text = SignInDecisions::termsText(Links::website(QStringLiteral("/terms")),
                                                  Links::website(QStringLiteral("/privacy")));
        text.replace(QStringLiteral("<a "), QStringLiteral("<a style=\"color:%1\" ").arg(muted));
        label->setText(text);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, P::mutedForeground.resolved());
        label->setPalette(palette);
    };
    colour();
    QObject::connect(&AppliedAppearance::shared(), &AppliedAppearance::schemeChanged, label, colour);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString& link) { openURL(QUrl(link)); });
    return label;
}

} // namespace

SignInEmailStep::SignInEmailStep(SignInFlow& flow, Providers providers, QWidget* parent)
    : SignInStepView(parent), m_flow(flow) {
    auto* stack = Stack::vertical(this, kStepSpacing);
    stack->addWidget(new SignInStepHeader(std::nullopt, tr("Sign in or sign up"),
                                          tr("Enter your email and we'll send you a 6-digit code."), this));

    auto* form = new QWidget(this);
    auto* formStack = Stack::vertical(form, 16);
    if (providers.apple) {
        m_apple = signInButton(QStringLiteral("appleSignIn"), QString(), Variant::outline, 44, form);
        m_apple->setSymbol(CorvaneVPNButton::LabelSymbol{QStringLiteral("apple.logo"), false, 16});
        connect(m_apple, &QAbstractButton::clicked, this,
                [this, start = providers.signInWithApple] { act(start); });
        formStack->addWidget(m_apple);
    }
    if (providers.google) {
        m_google = signInButton(QStringLiteral("googleSignIn"), QString(), Variant::outline, 44, form);
        connect(m_google, &QAbstractButton::clicked, this,
                [this, start = providers.signInWithGoogle] { act(start); });
        formStack->addWidget(m_google);
    }
    if (providers.apple || providers.google) {
        // The browser can't tell us that its page was closed: the person can stop the wait here.
        m_cancel =
            signInButton(QStringLiteral("cancelSignIn"), tr("Cancel"), Variant::ghost, 32, form, false);
        connect(m_cancel, &QAbstractButton::clicked, this,
                [this, cancel = providers.cancel] { act(cancel); });
        formStack->addWidget(leadingAligned(m_cancel, form));
        formStack->addWidget(new OrDivider(tr("or use your email"), form));
    }
    m_email = new LabeledField(QStringLiteral("email"), tr("Email"), QStringLiteral("you@example.com"), form);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    actOnTextChange(m_email->edit(), [this](const QString& text) { m_flow.setEmail(text); });
    connect(m_email->edit(), &QLineEdit::returnPressed, this, [this] { act([this] { m_flow.sendCode(); }); });
    formStack->addWidget(m_email);
    m_error = new SignInErrorLine(form);
    formStack->addWidget(m_error);
    m_continue = signInButton(QStringLiteral("continue"), QString(), Variant::primary, 44, form);
    m_continue->setSymbol(CorvaneVPNButton::LabelSymbol{QStringLiteral("arrow.right"), true, 13});
    connect(m_continue, &QAbstractButton::clicked, this, [this] { act([this] { m_flow.sendCode(); }); });
    formStack->addWidget(m_continue);
    stack->addWidget(form);
    stack->addWidget(termsLine(this));
    reads().refreshNow();
}

void SignInEmailStep::refresh() {
    const bool busy = reads()(m_flow, SignInValues::busy);
    const std::optional<SignInFlow::Provider> waitingFor = reads()(m_flow, SignInValues::waitingFor);
    if (m_apple) {
        m_apple->setText(SignInDecisions::providerLabel(SignInFlow::Provider::apple, waitingFor));
        m_apple->setEnabled(!busy);
    }
    if (m_google) {
        m_google->setText(SignInDecisions::providerLabel(SignInFlow::Provider::google, waitingFor));
        m_google->setEnabled(!busy);
    }
    if (m_cancel)
        m_cancel->parentWidget()->setVisible(waitingFor.has_value());
    syncText(m_email->edit(), reads()(m_flow, SignInValues::email));
    m_error->show(reads()(m_flow, SignInValues::error));
    m_continue->setText(SignInDecisions::continueLabel(busy, waitingFor));
    m_continue->setEnabled(reads()(m_flow, SignInValues::canSendCode));
    updateGeometry();
}

} // namespace corvane
