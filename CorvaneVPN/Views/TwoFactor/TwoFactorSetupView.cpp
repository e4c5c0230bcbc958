/*
 * Shows the two-factor setup in a sheet, one step at a time. The widgets of the steps and the
 * footer buttons are built hidden up front; clicks and edits go to the screen object, and its
 * shown state comes back through apply(), which sets visibility, labels and enabling from it. The
 * passkey name is not part of that state: it lives in its line edit and is read from there when
 * needed.
 */
#include "Views/TwoFactor/TwoFactorSetupView.h"

#include "Views/Common/PasskeyAssertion.h"
#include "Views/SignIn/CodeField.h"
#include "Views/SignIn/LabeledField.h"
#include "Views/TwoFactor/ConcealedClipboard.h"
#include "Views/TwoFactor/QRCode.h"
#include "Views/TwoFactor/SecretBoxes.h"
#include "Views/TwoFactor/SetupOption.h"

#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Support/Shows.h"
#include "Model/AppModel.h"
#include "Security/TwoFactorSetupFlow.h"

#include <QLineEdit>
#include <QShortcut>
#include <QSysInfo>
#include <QVBoxLayout>

namespace corvane {

using Kind = TwoFactorSetupStep::Kind;
using Variant = CorvaneVPNButtonStyle::Variant;

TwoFactorSetupView::TwoFactorSetupView(TwoFactorSetupFlow* flow, TwoFactorSetupStep step, QWidget* parent)
    : FactorSheetFrame(QStringLiteral("Two-factor sign-in"), kSize, parent),
      m_screen(new TwoFactorSetupScreen(flow, std::move(step), this)) {
    setObjectName(QStringLiteral("two-factor-setup"));
    buildSteps();
    buildFooter();
    // Bound after both builders, because apply() uses the widgets they create.
    shows(this, m_screen, &TwoFactorSetupScreen::shownChanged, &TwoFactorSetupScreen::shown,
          &TwoFactorSetupView::apply);
    connect(m_screen, &TwoFactorSetupScreen::finished, this, &SheetContent::dismiss);
}

// Makes a new flow from the model and delegates. The passkey registration is given the parent,
// since this view does not exist yet while the arguments are evaluated.
TwoFactorSetupView::TwoFactorSetupView(AppModel& model, TwoFactorSetupStep step, QWidget* parent)
    : TwoFactorSetupView(new TwoFactorSetupFlow(model.securityHost(), passkeyRegistrationFor(model, parent)),
                         std::move(step), parent) {}

QString TwoFactorSetupView::passkeyName() const {
    return m_passkeyName->text();
}

// Tests the name and the busy state again, because Return in the name field comes here directly
// and a disabled button would not stop it.
void TwoFactorSetupView::createPasskey() {
    if (canCreatePasskey(passkeyName(), m_screen->shown().busy))
        m_screen->createPasskey(passkeyName());
}

// Both the key and the joined recovery codes are copied through here. The screen is told the text
// so that apply() can compare the last copied one with what each button copies.
void TwoFactorSetupView::copyConcealed(const QString& text) {
    ConcealedClipboard::copy(text);
    m_screen->copied(text);
}

void TwoFactorSetupView::buildSteps() {
    auto* body = new QWidget;
    QVBoxLayout* steps = Stack::vertical(body, 0);
    // Makes a hidden page in the shared column, files it under its kind and returns its layout for
    // the caller to fill. Hidden pages take up no room, so the column is as high as the page on
    // show.
    const auto step = [&](Kind kind, int spacing) {
        auto* widget = new QWidget(body);
        widget->hide();
        steps->addWidget(widget);
        m_steps.insert(kind, widget);
        return Stack::vertical(widget, spacing);
    };

    QVBoxLayout* choose = step(Kind::choose, kOptionSpacing);
    auto* app = new SetupOption(QStringLiteral("option-authenticator"), QStringLiteral("Authenticator app"),
                                QStringLiteral("Use one-time codes from any authenticator app."),
                                QStringLiteral("key"));
    connect(app, &SetupOption::clicked, m_screen, &TwoFactorSetupScreen::startAuthenticator);
    auto* passkey = new SetupOption(QStringLiteral("option-passkey"), QStringLiteral("Passkey"),
                                    QStringLiteral("Use a security key."), QStringLiteral("touchid"));
    connect(passkey, &SetupOption::clicked, m_screen,
            [screen = m_screen] { screen->go(TwoFactorSetupStep::passkeyName()); });
    choose->addWidget(app);
    choose->addWidget(passkey);

    QVBoxLayout* scan = step(Kind::scan, FactorSheetFrame::kSpacing);
    // The code and the key box below start without a real enrolment; apply() fills them when a
    // step brings one.
    m_qrCode = new QRCode(QString(), QStringLiteral("QR code for your authenticator app"));
    scan->addWidget(m_qrCode, 0, Qt::AlignHCenter);
    m_key = new KeyBox(TotpEnrolment{});
    connect(m_key, &KeyBox::copyRequested, this, &TwoFactorSetupView::copyConcealed);
    scan->addWidget(m_key);

    QVBoxLayout* code = step(Kind::code, FactorSheetFrame::kSpacing);
    m_code = new CodeField(QStringLiteral("setup-code"));
    connect(m_code, &CodeField::codeEdited, m_screen, &TwoFactorSetupScreen::setCode);
    // The sixth digit or Return confirms without a click on the button. The signal carries no
    // code; the screen gets that through codeEdited.
    connect(m_code, &CodeField::completed, m_screen, &TwoFactorSetupScreen::confirm);
    code->addWidget(m_code);

    QVBoxLayout* name = step(Kind::passkeyName, FactorSheetFrame::kSpacing);
    auto* field = new LabeledField(QStringLiteral("passkey-name"), QStringLiteral("Passkey name"),
                                   QStringLiteral("Computer"));
    m_passkeyName = field->edit();
    // Setting the text from code does not emit textEdited, so showCreatePasskey() is not called
    // before buildFooter() has made the button it changes.
    m_passkeyName->setText(defaultPasskeyName(QSysInfo::machineHostName()));
    // The name stays as typed; the button follows it.
    connect(m_passkeyName, &QLineEdit::textEdited, this, &TwoFactorSetupView::showCreatePasskey);
    connect(m_passkeyName, &QLineEdit::returnPressed, this, &TwoFactorSetupView::createPasskey);
    name->addWidget(field);

    // Only the layout is kept, empty for now; apply() puts the box in when there are codes to
    // show.
    m_recoveryHolder = step(Kind::recovery, FactorSheetFrame::kSpacing);
    setControls(body);
}

// The variant comes as an int and is cast back unchecked, so callers must pass one of the Variant
// values. The button stays hidden until apply() picks it for a step.
CorvaneVPNButton* TwoFactorSetupView::footerButton(const char* name, const QString& text, int variant,
                                                   QWidget* footer) {
    auto* button =
        new CorvaneVPNButton(QString::fromLatin1(name), text, {Variant(variant), kButtonHeight}, footer);
    button->hide();
    return button;
}

void TwoFactorSetupView::buildFooter() {
    auto* footer = new QWidget;
    QHBoxLayout* row = Stack::horizontal(footer, FactorSheetFrame::kFooterSpacing);
    const auto returnPresses = [footer](CorvaneVPNButton* button) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Return), footer);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled() && button->isVisibleTo(button->window()))
                button->click();
        });
    };
    m_back = footerButton("back", QStringLiteral("Back"), int(Variant::ghost), footer);
    connect(m_back, &CorvaneVPNButton::clicked, m_screen, [screen = m_screen] {
        const TwoFactorSetupStep& step = screen->step();
        // Back from the code step returns to the scan step with the same enrolment, so the person
        // sees the same key again; from the other steps it returns to the choice. A code step must
        // carry an enrolment, as it is dereferenced here.
        screen->go(step.kind == Kind::code ? TwoFactorSetupStep::scan(*step.enrolment)
                                           : TwoFactorSetupStep::choose());
    });
    row->addWidget(m_back);
    m_copyAll = footerButton("copy-all", QStringLiteral("Copy All"), int(Variant::outline), footer);
    connect(m_copyAll, &CorvaneVPNButton::clicked, this,
            [this] { copyConcealed(joinedCodes(m_screen->step().codes)); });
    row->addWidget(m_copyAll);
    // Splits the row: Back and Copy All stay on the leading side, the buttons added after this on
    // the trailing side.
    Stack::addFlexibleSpace(row, 0);
    m_cancel = footerButton("cancel", QStringLiteral("Cancel"), int(Variant::outline), footer);
    connect(m_cancel, &CorvaneVPNButton::clicked, this, &SheetContent::dismiss);
    row->addWidget(m_cancel);
    m_next = footerButton("next", QStringLiteral("Next"), int(Variant::primary), footer);
    connect(m_next, &CorvaneVPNButton::clicked, m_screen,
            [screen = m_screen] { screen->go(TwoFactorSetupStep::code(*screen->step().enrolment)); });
    row->addWidget(m_next);
    returnPresses(m_next);
    m_turnOn = footerButton("turn-on", turnOnLabel(false), int(Variant::primary), footer);
    connect(m_turnOn, &CorvaneVPNButton::clicked, m_screen, &TwoFactorSetupScreen::confirm);
    row->addWidget(m_turnOn);
    m_create = footerButton("create-passkey", createPasskeyLabel(false), int(Variant::primary), footer);
    connect(m_create, &CorvaneVPNButton::clicked, this, &TwoFactorSetupView::createPasskey);
    row->addWidget(m_create);
    m_saved = footerButton("saved", QStringLiteral("I've Saved Them"), int(Variant::primary), footer);
    connect(m_saved, &CorvaneVPNButton::clicked, this, &SheetContent::dismiss);
    row->addWidget(m_saved);
    returnPresses(m_saved);
    setButtons(footer);
}

// Sets nearly everything again at each change, without tracking what differs. The recovery box and
// the code field are the exceptions: rebuilding or rewriting them needlessly would disturb what
// the person has selected or typed.
void TwoFactorSetupView::apply(const TwoFactorSetupShown& shown) {
    const TwoFactorSetupStep& step = shown.step;
    const Kind kind = step.kind;
    setHeader(shown.header.title, shown.header.text);
    for (auto each = m_steps.cbegin(); each != m_steps.cend(); ++each)
        each.value()->setVisible(each.key() == kind);
    // A step without an enrolment leaves the previous code and key in their widgets.
    if (step.enrolment) {
        m_qrCode->setText(step.enrolment->otpauthURL);
        m_key->setEnrolment(*step.enrolment);
    }
    // The codes the service issued, once: their box is made when they arrive.
    if (kind == Kind::recovery && step.codes != m_codesShown) {
        // Remembered so that later changes on this step, such as a copy, keep the existing box.
        m_codesShown = step.codes;
        // Deleting the old box also takes it out of the layout, so the new one does not end up
        // below it.
        delete m_recoveryCodes;
        m_recoveryCodes = new RecoveryCodesBox(step.codes);
        m_recoveryHolder->addWidget(m_recoveryCodes);
    }
    m_copied = shown.copied;
    // Has to follow setEnrolment() above, because the box compares the copied text with the key it
    // holds now.
    m_key->showCopied(shown.copied);
    // Locks the options while the choice is busy, so that a second one can't be picked meanwhile.
    // On the other steps the content stays enabled, and the footer follows its own flag below.
    controls()->setEnabled(kind != Kind::choose || !shown.busy);
    setMessage(shown.error);
    // What the person types stays as typed; only the flow's own change (a cleared code) is shown.
    if (m_code->code() != shown.code)
        m_code->setCode(shown.code);
    // Any error marks the field, whichever step it belongs to; it is seen on the code step only.
    m_code->setInvalid(shown.error.has_value());

    m_back->setVisible(kind == Kind::scan || kind == Kind::code || kind == Kind::passkeyName);
    m_copyAll->setVisible(kind == Kind::recovery);
    // Compares with the whole joined text, so having copied the key or a single code does not turn
    // this label into "Copied".
    m_copyAll->setText(copyLabel(shown.copied, joinedCodes(step.codes), QStringLiteral("Copy All")));
    m_cancel->setVisible(kind == Kind::choose);
    m_next->setVisible(kind == Kind::scan);
    m_turnOn->setVisible(kind == Kind::code);
    m_turnOn->setText(shown.turnOnLabel);
    m_turnOn->setEnabled(shown.canTurnOn);
    m_create->setVisible(kind == Kind::passkeyName);
    m_saved->setVisible(kind == Kind::recovery);
    // Disabling the footer disables each button in it. Enabling it again does not revive a button
    // that was disabled by itself, such as Turn On while canTurnOn is false.
    buttons()->setEnabled(shown.footerEnabled);
    // The busy state may have changed, and the create button depends on it as well as on the name.
    showCreatePasskey();
    // Whether the sheet may be closed from outside now.
    setDismissible(shown.dismissible);
}

// Uses the same test as createPasskey(), so the button is enabled exactly when Return in the name
// field would work.
void TwoFactorSetupView::showCreatePasskey() {
    const bool busy = m_screen->shown().busy;
    m_create->setText(createPasskeyLabel(busy));
    m_create->setEnabled(canCreatePasskey(passkeyName(), busy));
}

} // namespace corvane
