/*
 * Builds the opening step of sign-in, with provider buttons above an e-mail form and a terms line
 * below. User actions go to the screen for the providers and to the flow for the e-mail. The
 * result comes back through apply, which sets the labels, visibility and enabled state together.
 * Several buttons are therefore made with empty text and get their labels there.
 */
#include "Views/SignIn/SignInEmailStep.h"

#include "Screens/SignIn/SignInDecisions.h"
#include "Views/Common/OpenURL.h"
#include "Views/SignIn/LabeledField.h"
#include "Views/SignIn/OrDivider.h"

#include "Links/Links.h"
#include "Screens/SignIn/SignInScreen.h"

#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Support/Shows.h"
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
    // Runs once now and again on each scheme change. It starts from fresh termsText every time, so
    // the style added to the links never piles up.
    const auto colour = [label] {
        // Rich text takes the links' colour from the markup, not from the palette.
        const QString muted = P::mutedForeground.resolved().name();
        QString text = SignInDecisions::termsText(Links::website(QStringLiteral("/terms")),
                                                  Links::website(QStringLiteral("/privacy")));
        text.replace(QStringLiteral("<a "), QStringLiteral("<a style=\"color:%1\" ").arg(muted));
        label->setText(text);
        // The palette colours the words outside the links, so the whole line ends up in the same
        // muted colour.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, P::mutedForeground.resolved());
        label->setPalette(palette);
    };
    colour();
    QObject::connect(&AppliedAppearance::shared(), &AppliedAppearance::schemeChanged, label, colour);
    // QLabel emits linkActivated only while it does not open links itself, which is its default,
    // so openURL handles each click.
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString& link) { openURL(QUrl(link)); });
    return label;
}

} // namespace

SignInEmailStep::SignInEmailStep(SignInScreen& screen, QWidget* parent) : QWidget(parent) {
    auto* stack = Stack::vertical(this, kStepSpacing);
    stack->addWidget(new SignInStepHeader(std::nullopt, tr("Sign in or sign up"),
                                          tr("Enter your email and we'll send you a 6-digit code."), this));

    auto* form = new QWidget(this);
    auto* formStack = Stack::vertical(form, 16);
    m_apple = signInButton(QStringLiteral("appleSignIn"), QString(), Variant::outline, 44, form);
    m_apple->setSymbol(CorvaneVPNButton::LabelSymbol{QStringLiteral("apple.logo"), false, 16});
    connect(m_apple, &QAbstractButton::clicked, &screen, &SignInScreen::signInWithApple);
    formStack->addWidget(m_apple);
    m_google = signInButton(QStringLiteral("googleSignIn"), QString(), Variant::outline, 44, form);
    connect(m_google, &QAbstractButton::clicked, &screen, &SignInScreen::signInWithGoogle);
    formStack->addWidget(m_google);
    m_cancel = signInButton(QStringLiteral("cancelSignIn"), tr("Cancel"), Variant::ghost, 32, form, false);
    connect(m_cancel, &QAbstractButton::clicked, &screen, &SignInScreen::cancelProviderSignIn);
    // Cancel ends up inside the holder leadingAligned makes, and apply relies on that to hide the
    // whole row.
    formStack->addWidget(leadingAligned(m_cancel, form));
    m_divider = new OrDivider(tr("or use your email"), form);
    formStack->addWidget(m_divider);
    m_email = new LabeledField(QStringLiteral("email"), tr("Email"), QStringLiteral("you@example.com"), form);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    SignInFlow& flow = screen.flow();
    connect(m_email->edit(), &QLineEdit::textChanged, &flow, &SignInFlow::setEmail);
    // Return and Continue lead to the same flow slot by separate connections, so a change to one
    // path has to be made in the other too.
    connect(m_email->edit(), &QLineEdit::returnPressed, &flow, &SignInFlow::sendCode);
    formStack->addWidget(m_email);
    m_error = new SignInErrorLine(form);
    formStack->addWidget(m_error);
    m_continue = signInButton(QStringLiteral("continue"), QString(), Variant::primary, 44, form);
    m_continue->setSymbol(CorvaneVPNButton::LabelSymbol{QStringLiteral("arrow.right"), true, 13});
    connect(m_continue, &QAbstractButton::clicked, &flow, &SignInFlow::sendCode);
    formStack->addWidget(m_continue);
    stack->addWidget(form);
    stack->addWidget(termsLine(this));
    shows(this, &screen, &SignInScreen::emailStepChanged, &SignInScreen::emailStep, &SignInEmailStep::apply);
}

void SignInEmailStep::apply(const SignInEmailShown& shown) {
    m_apple->setVisible(shown.apple);
    m_apple->setText(shown.appleLabel);
    m_apple->setEnabled(shown.providersEnabled);
    m_google->setVisible(shown.google);
    m_google->setText(shown.googleLabel);
    m_google->setEnabled(shown.providersEnabled);
    // The parent here is the holder from leadingAligned, not the form, because adding a button to
    // the holder's layout reparents it. Hiding the holder also removes the gap its empty row would
    // leave. With neither provider offered the row stays hidden even if cancelShown is true.
    m_cancel->parentWidget()->setVisible((shown.apple || shown.google) && shown.cancelShown);
    // The divider separates the providers from the e-mail field, so one offered provider is enough
    // to show it and none hides it.
    m_divider->setVisible(shown.apple || shown.google);
    // Leaves the field alone while it has focus, so a state update does not disturb typing.
    showText(m_email->edit(), shown.email);
    m_error->show(shown.error);
    m_continue->setText(shown.continueLabel);
    m_continue->setEnabled(shown.canContinue);
    // Rows may have appeared or gone, so the parent layout is told to ask for this step's size
    // again.
    updateGeometry();
}

} // namespace corvane
