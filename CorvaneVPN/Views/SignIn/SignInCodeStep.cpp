#include "Views/SignIn/SignInCodeStep.h"

#include "Views/Common/ModelValues.h"
#include "Views/SignIn/CodeField.h"
#include "Views/SignIn/SignInDecisions.h"

#include "SignIn/SignInFlow.h"

#include "Color/AppliedAppearance.h"
#include "Color/ForegroundColor.h"
#include "Color/Palette.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Look/Look.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

QString codeSentSubtitle(const QString& email) {
    const QString shown = QStringLiteral("<span style=\"font-weight:500; color:%1\">%2</span>")
                              .arg(P::foreground.resolved().name(), email.toHtmlEscaped());
    return QCoreApplication::translate("SignInView", "We sent a 6-digit code to %1. It works for 10 minutes.")
        .arg(shown);
}

} // namespace

SignInCodeStep::SignInCodeStep(SignInFlow& flow, QWidget* parent)
    : SignInStepView(parent), m_flow(flow), m_tick(new QTimer(this)) {
    auto* stack = Stack::vertical(this, kStepSpacing);
    auto* back = signInButton(QStringLiteral("useAnotherEmail"), tr("Use another email"), Variant::ghost, 32,
                              this, false);
    back->setSymbol(CorvaneVPNButton::LabelSymbol{QStringLiteral("arrow.left"), false, 13});
    connect(back, &QAbstractButton::clicked, this, [this] { act([this] { m_flow.restart(); }); });
    stack->addWidget(leadingAligned(back, this));

    m_header = new SignInStepHeader(std::nullopt, tr("Check your email"), QString(), this);
    m_header->subtitle()->setTextFormat(Qt::RichText);
    stack->addWidget(m_header);

    auto* entry = new QWidget(this);
    auto* entryStack = Stack::vertical(entry, 12);
    entryStack->addWidget(new Text(tr("Verification code"), CorvaneType::formLabel(), entry));
    m_code = new CodeField(QStringLiteral("code"), entry);
    connect(m_code, &CodeField::codeEdited, this,
            [this](const QString& code) { act([this, code] { m_flow.setCode(code); }); });
    connect(m_code, &CodeField::completed, this, [this] {
        if (!m_flow.busy())
            act([this] { m_flow.submitCode(); });
    });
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
    connect(m_resend, &QAbstractButton::clicked, this, [this] { act([this] { m_flow.sendCode(); }); });
    row->addWidget(m_resend);
    m_countdown = new Text(QString(), muted, resend);
    m_countdown->setObjectName(QStringLiteral("resendCountdown"));
    row->addWidget(m_countdown);
    row->addStretch(1);
    stack->addWidget(resend);

    m_tick->setInterval(1000);
    reads().watch(m_tick, &QTimer::timeout);
    reads().watch(&AppliedAppearance::shared(), &AppliedAppearance::schemeChanged);
    reads().refreshNow();
}

void SignInCodeStep::refresh() {
    m_header->setSubtitle(codeSentSubtitle(reads()(m_flow, SignInValues::email)));
    const QString& code = reads()(m_flow, SignInValues::code);
    if (m_code->code() != code)
        m_code->setCode(code);
    const std::optional<QString>& error = reads()(m_flow, SignInValues::error);
    m_code->setInvalid(error.has_value());
    m_error->show(error);
    const bool busy = reads()(m_flow, SignInValues::busy);
    m_checking->setVisible(busy);
    const auto countdown =
        SignInDecisions::resendCountdown(reads()(m_flow, SignInValues::resendAt), reads().now());
    m_resend->setVisible(!countdown);
    m_resend->setEnabled(!busy);
    m_countdown->setVisible(countdown.has_value());
    if (countdown)
        m_countdown->setText(*countdown);
}

void SignInCodeStep::showEvent(QShowEvent* event) {
    SignInStepView::showEvent(event);
    // The wait went on while hidden.
    reads().refreshNow();
    if (!EnvironmentValues::isSnapshotRendering(this))
        m_tick->start();
}

void SignInCodeStep::hideEvent(QHideEvent* event) {
    m_tick->stop();
    SignInStepView::hideEvent(event);
}

} // namespace corvane
