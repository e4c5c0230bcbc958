#include "Views/TwoFactor/TwoFactorSetupView.h"

#include "Views/Common/ModelValues.h"
#include "Views/Common/PasskeyAssertion.h"
#include "Views/SignIn/CodeField.h"
#include "Views/SignIn/LabeledField.h"
#include "Views/TwoFactor/ConcealedClipboard.h"
#include "Views/TwoFactor/QRCode.h"
#include "Views/TwoFactor/SecretBoxes.h"
#include "Views/TwoFactor/SetupOption.h"

#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Support/PageReads.h"
#include "Model/AppModel.h"
#include "Security/TwoFactorSetupFlow.h"
#include "Tasks/Launch.h"

#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QSysInfo>

namespace corvane {

using Kind = TwoFactorSetupStep::Kind;
using Variant = CorvaneVPNButtonStyle::Variant;

TwoFactorSetupView::TwoFactorSetupView(TwoFactorSetupFlow* flow, TwoFactorSetupStep step, QWidget* parent)
    : FactorSheetFrame(QStringLiteral("Two-factor sign-in"), kSize, parent), m_flow(flow),
      m_step(std::move(step)) {
    setObjectName(QStringLiteral("two-factor-setup"));
    m_flow->setParent(this);
    // A new error is news whatever the step: it shows again, even one equal to the hidden one.
    connect(m_flow, &TwoFactorSetupFlow::errorChanged, this, [this] { m_errorHidden = false; });
    m_reads = new PageReads(this, [this] { refresh(); });
    buildStep();
    buildFooter();
    m_reads->refreshNow();
}

TwoFactorSetupView::TwoFactorSetupView(AppModel& model, TwoFactorSetupStep step, QWidget* parent)
    : TwoFactorSetupView(new TwoFactorSetupFlow(model.securityHost(), passkeyRegistrationFor(model, parent)),
                         std::move(step), parent) {}

QString TwoFactorSetupView::passkeyName() {
    if (!m_passkeyName)
        m_passkeyName = defaultPasskeyName(QSysInfo::machineHostName());
    return *m_passkeyName;
}

void TwoFactorSetupView::go(TwoFactorSetupStep step) {
    m_step = std::move(step);
    m_flow->setCode(QString());
    m_errorHidden = true;
    m_copied.reset();
    buildStep();
    buildFooter();
    m_reads->refreshNow();
}

// Each request shows itself under the click at once: the flow is busy before the click is over.
void TwoFactorSetupView::startAuthenticator() {
    launch(runStartAuthenticator(), this);
    m_reads->refreshNow();
}

void TwoFactorSetupView::confirm(TotpEnrolment enrolment) {
    launch(runConfirm(std::move(enrolment)), this);
    m_reads->refreshNow();
}

void TwoFactorSetupView::createPasskey() {
    launch(runCreatePasskey(passkeyName()), this);
    m_reads->refreshNow();
}

void TwoFactorSetupView::copyConcealed(const QString& text) {
    ConcealedClipboard::copy(text);
    m_copied = text;
    refresh();
}

QCoro::Task<> TwoFactorSetupView::runStartAuthenticator() {
    QCoro::Task<std::optional<TotpEnrolment>> starting = m_flow->startTotp();
    const std::optional<TotpEnrolment> enrolment = co_await guarded(this, std::move(starting));
    if (enrolment)
        go(TwoFactorSetupStep::scan(*enrolment));
}

QCoro::Task<> TwoFactorSetupView::runConfirm(TotpEnrolment enrolment) {
    QCoro::Task<std::optional<QStringList>> confirming = m_flow->confirmTotp(std::move(enrolment));
    const std::optional<QStringList> codes = co_await guarded(this, std::move(confirming));
    finishEnrolment(codes);
}

QCoro::Task<> TwoFactorSetupView::runCreatePasskey(QString name) {
    QCoro::Task<std::optional<QStringList>> adding = m_flow->addPasskey(std::move(name));
    const std::optional<QStringList> codes = co_await guarded(this, std::move(adding));
    finishEnrolment(codes);
}

void TwoFactorSetupView::finishEnrolment(const std::optional<QStringList>& codes) {
    switch (enrolmentOutcome(codes)) {
    case EnrolmentOutcome::stay:
        break;
    case EnrolmentOutcome::close:
        dismiss();
        break;
    case EnrolmentOutcome::showCodes:
        go(TwoFactorSetupStep::recovery(*codes));
        break;
    }
}

void TwoFactorSetupView::buildStep() {
    const TwoFactorSetupScreen screen = twoFactorSetupScreen(m_step.kind);
    setHeader(screen.title, screen.text);
    auto* body = new QWidget;
    QVBoxLayout* column = Stack::vertical(body, FactorSheetFrame::kSpacing);
    switch (m_step.kind) {
    case Kind::choose: {
        column->setSpacing(kOptionSpacing);
        auto* app = new SetupOption(
            QStringLiteral("option-authenticator"), QStringLiteral("Authenticator app"),
            QStringLiteral("Use one-time codes from any authenticator app."), QStringLiteral("key"));
        connect(app, &SetupOption::clicked, this, &TwoFactorSetupView::startAuthenticator);
        auto* passkey = new SetupOption(QStringLiteral("option-passkey"), QStringLiteral("Passkey"),
                                        QStringLiteral("Use a security key."), QStringLiteral("touchid"));
        connect(passkey, &SetupOption::clicked, this, [this] { go(TwoFactorSetupStep::passkeyName()); });
        column->addWidget(app);
        column->addWidget(passkey);
        break;
    }
    case Kind::scan: {
        auto* code =
            new QRCode(m_step.enrolment->otpauthURL, QStringLiteral("QR code for your authenticator app"));
        column->addWidget(code, 0, Qt::AlignHCenter);
        auto* key = new KeyBox(*m_step.enrolment);
        connect(key, &KeyBox::copyRequested, this, &TwoFactorSetupView::copyConcealed);
        column->addWidget(key);
        break;
    }
    case Kind::code: {
        auto* field = new CodeField(QStringLiteral("setup-code"));
        connect(field, &CodeField::codeEdited, m_flow, &TwoFactorSetupFlow::setCode);
        connect(field, &CodeField::completed, this, [this] { confirm(*m_step.enrolment); });
        column->addWidget(field);
        break;
    }
    case Kind::passkeyName: {
        auto* field = new LabeledField(QStringLiteral("passkey-name"), QStringLiteral("Passkey name"),
                                       QStringLiteral("Computer"));
        field->edit()->setText(passkeyName());
        connect(field->edit(), &QLineEdit::textEdited, this, [this](const QString& name) {
            m_passkeyName = name;
            refresh();
        });
        connect(field->edit(), &QLineEdit::returnPressed, this, &TwoFactorSetupView::createPasskey);
        column->addWidget(field);
        break;
    }
    case Kind::recovery:
        column->addWidget(new RecoveryCodesBox(m_step.codes));
        break;
    }
    setControls(body);
}

namespace {

CorvaneVPNButton* footerButton(const char* name, const QString& text, Variant variant) {
    return new CorvaneVPNButton(QString::fromLatin1(name), text,
                                {variant, TwoFactorSetupView::kButtonHeight});
}

} // namespace

void TwoFactorSetupView::buildFooter() {
    auto* footer = new QWidget;
    QHBoxLayout* row = Stack::horizontal(footer, FactorSheetFrame::kFooterSpacing);
    auto addShortcut = [footer](CorvaneVPNButton* button, Qt::Key key) {
        auto* shortcut = new QShortcut(QKeySequence(key), footer);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled() && button->isVisibleTo(button->window()))
                button->click();
        });
    };
    const std::optional<TotpEnrolment> enrolment = m_step.enrolment;
    switch (m_step.kind) {
    case Kind::choose: {
        Stack::addFlexibleSpace(row, 0);
        auto* cancel = footerButton("cancel", QStringLiteral("Cancel"), Variant::outline);
        connect(cancel, &CorvaneVPNButton::clicked, this, &SheetContent::dismiss);
        row->addWidget(cancel);
        break;
    }
    case Kind::scan: {
        auto* back = footerButton("back", QStringLiteral("Back"), Variant::ghost);
        connect(back, &CorvaneVPNButton::clicked, this, [this] { go(TwoFactorSetupStep::choose()); });
        row->addWidget(back);
        Stack::addFlexibleSpace(row, 0);
        auto* next = footerButton("next", QStringLiteral("Next"), Variant::primary);
        connect(next, &CorvaneVPNButton::clicked, this,
                [this, enrolment] { go(TwoFactorSetupStep::code(*enrolment)); });
        row->addWidget(next);
        addShortcut(next, Qt::Key_Return);
        break;
    }
    case Kind::code: {
        auto* back = footerButton("back", QStringLiteral("Back"), Variant::ghost);
        connect(back, &CorvaneVPNButton::clicked, this,
                [this, enrolment] { go(TwoFactorSetupStep::scan(*enrolment)); });
        row->addWidget(back);
        Stack::addFlexibleSpace(row, 0);
        auto* turnOn = footerButton("turn-on", turnOnLabel(false), Variant::primary);
        connect(turnOn, &CorvaneVPNButton::clicked, this, [this, enrolment] { confirm(*enrolment); });
        row->addWidget(turnOn);
        break;
    }
    case Kind::passkeyName: {
        auto* back = footerButton("back", QStringLiteral("Back"), Variant::ghost);
        connect(back, &CorvaneVPNButton::clicked, this, [this] { go(TwoFactorSetupStep::choose()); });
        row->addWidget(back);
        Stack::addFlexibleSpace(row, 0);
        auto* create = footerButton("create-passkey", createPasskeyLabel(false), Variant::primary);
        connect(create, &CorvaneVPNButton::clicked, this, &TwoFactorSetupView::createPasskey);
        row->addWidget(create);
        break;
    }
    case Kind::recovery: {
        auto* copy = footerButton("copy-all", QStringLiteral("Copy All"), Variant::outline);
        connect(copy, &CorvaneVPNButton::clicked, this, [this] { copyConcealed(joinedCodes(m_step.codes)); });
        row->addWidget(copy);
        Stack::addFlexibleSpace(row, 0);
        auto* saved = footerButton("saved", QStringLiteral("I've Saved Them"), Variant::primary);
        connect(saved, &CorvaneVPNButton::clicked, this, &SheetContent::dismiss);
        row->addWidget(saved);
        addShortcut(saved, Qt::Key_Return);
        break;
    }
    }
    setButtons(footer);
}

// Busy, code, error, name and copy change labels and enabled states; the step's widgets stay.
void TwoFactorSetupView::refresh() {
    const bool busy = (*m_reads)(*m_flow, TwoFactorSetupValues::busy);
    const QString& code = (*m_reads)(*m_flow, TwoFactorSetupValues::code);
    const std::optional<QString>& flowError = (*m_reads)(*m_flow, TwoFactorSetupValues::error);
    const std::optional<QString> error = m_errorHidden ? std::nullopt : flowError;
    setMessage(error);
    if (QWidget* options = controls(); options && m_step.kind == Kind::choose)
        options->setEnabled(!busy);
    if (auto* field = controls()->findChild<CodeField*>()) {
        field->setCode(code);
        field->setInvalid(error.has_value());
    }
    if (auto* key = controls()->findChild<KeyBox*>())
        key->showCopied(m_copied);
    buttons()->setEnabled(twoFactorFooterEnabled(m_step.kind, busy));
    if (auto* turnOn = buttons()->findChild<CorvaneVPNButton*>(QStringLiteral("turn-on"))) {
        turnOn->setText(turnOnLabel(busy));
        turnOn->setEnabled(canTurnOn(code, busy));
    }
    if (auto* create = buttons()->findChild<CorvaneVPNButton*>(QStringLiteral("create-passkey"))) {
        create->setText(createPasskeyLabel(busy));
        create->setEnabled(canCreatePasskey(passkeyName(), busy));
    }
    if (auto* copy = buttons()->findChild<CorvaneVPNButton*>(QStringLiteral("copy-all")))
        copy->setText(copyLabel(m_copied, joinedCodes(m_step.codes), QStringLiteral("Copy All")));
    // Whether the sheet may be closed from outside now.
    setDismissible(twoFactorSetupDismissible(m_step.kind, busy));
}

} // namespace corvane
