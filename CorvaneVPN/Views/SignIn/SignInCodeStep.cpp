/*
 * Builds the step where the e-mailed code is typed and keeps it in line with the screen's state.
 * Edits and clicks go out to the flow or the screen, and what should show comes back as a
 * SignInCodeShown that apply writes into the widgets. The widgets decide nothing themselves. The
 * screen is held by reference, so it must outlive this step.
 */
#include "Views/SignIn/SignInCodeStep.h"

#include "Screens/SignIn/SignInDecisions.h"
#include "Views/SignIn/CodeField.h"

#include "Screens/SignIn/SignInScreen.h"

#include "Color/AppliedAppearance.h"
#include "Color/ForegroundColor.h"
#include "Color/Palette.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

QString codeSentSubtitle(const QString& email) {
    // The address is escaped because it lands in rich text, where an ampersand or angle bracket
    // would be read as markup. Both values go into one arg call, so a %1 or %2 inside the address
    // is not taken for a placeholder.
    const QString shown = QStringLiteral("<span style=\"font-weight:500; color:%1\">%2</span>")
                              .arg(P::foreground.resolved().name(), email.toHtmlEscaped());
    return QCoreApplication::translate("SignInView", "We sent a 6-digit code to %1. It works for 10 minutes.")
        .arg(shown);
}

} // namespace

SignInCodeStep::SignInCodeStep(SignInScreen& screen, QWidget* parent) : QWidget(parent) {
    SignInFlow& flow = screen.flow();
    auto* stack = Stack::vertical(this, kStepSpacing);
    auto* back = signInButton(QStringLiteral("useAnotherEmail"), tr("Use another email"), Variant::ghost, 32,
                              this, false);
    back->setSymbol(CorvaneVPNButton::LabelSymbol{QStringLiteral("arrow.left"), false, 13});
    connect(back, &QAbstractButton::clicked, &flow, &SignInFlow::restart);
    stack->addWidget(leadingAligned(back, this));

    m_header = new SignInStepHeader(std::nullopt, tr("Check your email"), QString(), this);
    // The header makes its subtitle plain text; without this switch the span from codeSentSubtitle
    // would show as literal markup.
    m_header->subtitle()->setTextFormat(Qt::RichText);
    stack->addWidget(m_header);

    auto* entry = new QWidget(this);
    auto* entryStack = Stack::vertical(entry, 12);
    entryStack->addWidget(new Text(tr("Verification code"), CorvaneType::formLabel(), entry));
    m_code = new CodeField(QStringLiteral("code"), entry);
    connect(m_code, &CodeField::codeEdited, &flow, &SignInFlow::setCode);
    // Typing reports to the flow, but a completed code goes to the screen, so no button is needed
    // to submit it.
    connect(m_code, &CodeField::completed, &screen, &SignInScreen::submitCodeWhenFree);
    entryStack->addWidget(m_code, 0, Qt::AlignLeft);
    m_error = new SignInErrorLine(entry);
    entryStack->addWidget(m_error);
    m_checking = new Text(tr("Checking your code…"), CorvaneType::lead(), entry);
    entryStack->addWidget(m_checking);
    stack->addWidget(entry);

    auto* resend = new QWidget(this);
    auto* row = Stack::horizontal(resend, 4);
    const auto muted = CorvaneType::lead();
    row->addWidget(new Text(tr("Didn't get it? Check spam, or"), muted, resend));
    m_resend = new PlainButton(QStringLiteral("sendNewCode"), tr("send a new code"), resend);
    m_resend->setFont(CorvaneType::formLink().font);
    setForegroundColor(m_resend, Look::blueText);
    connect(m_resend, &QAbstractButton::clicked, &flow, &SignInFlow::sendCode);
    row->addWidget(m_resend);
    m_countdown = new Text(QString(), muted, resend);
    m_countdown->setObjectName(QStringLiteral("resendCountdown"));
    row->addWidget(m_countdown);
    row->addStretch(1);
    stack->addWidget(resend);

    // Comes after the widgets are made, because apply uses the member pointers without checking
    // them.
    shows(this, &screen, &SignInScreen::codeStepChanged, &SignInScreen::codeStep, &SignInCodeStep::apply);
    // A new colour scheme need not change the step's state, so the subtitle is rebuilt here from
    // the current address. With this step as context, the connection ends when the step is
    // destroyed.
    connect(&AppliedAppearance::shared(), &AppliedAppearance::schemeChanged, this,
            [this, &screen] { m_header->setSubtitle(codeSentSubtitle(screen.codeStep().sentTo)); });
}

void SignInCodeStep::apply(const SignInCodeShown& shown) {
    m_header->setSubtitle(codeSentSubtitle(shown.sentTo));
    // A code the flow cleared after a rejection shows cleared; what the person types is already there.
    if (m_code->code() != shown.code)
        m_code->setCode(shown.code);
    m_code->setInvalid(shown.error.has_value());
    m_error->show(shown.error);
    m_checking->setVisible(shown.checking);
    // The link and the countdown take turns: while resendCountdown holds a text the link is hidden
    // and the text shows, and once it is empty they swap. canResend can still leave the visible
    // link disabled.
    m_resend->setVisible(!shown.resendCountdown);
    m_resend->setEnabled(shown.canResend);
    m_countdown->setVisible(shown.resendCountdown.has_value());
    if (shown.resendCountdown)
        m_countdown->setText(*shown.resendCountdown);
}

} // namespace corvane
