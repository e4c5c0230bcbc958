/*
 * Shows a StepUpScreen's state in a sheet and sends what the person does back to it. The private
 * constructor builds the parts for method cards, code, recovery code and passkey once, in one
 * column, then binds the screen's shown state to apply(), which decides what is visible. Clicks on
 * the parts and edits go to the screen, and its changes come back through apply(). When the screen
 * reports confirmed, onConfirmed() closes the sheet and runs the caller's callback.
 */
#include "Views/StepUp/StepUpView.h"

#include "Views/Common/PasskeyAssertion.h"
#include "Views/SignIn/CodeField.h"
#include "Views/SignIn/LabeledField.h"
#include "Views/SignIn/MethodCard.h"

#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Support/Shows.h"
#include "Model/AppModel.h"
#include "Security/StepUpFlow.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane {

using Variant = CorvaneVPNButtonStyle::Variant;
using Controls = StepUpPrompt::Controls;

// Both public constructors end here. All parts must exist before the state is bound, since apply()
// touches each of them; taking the screen as a child ties its life to the sheet's.
StepUpView::StepUpView(StepUpScreen* screen, std::function<void()> onConfirmed, QWidget* parent)
    : FactorSheetFrame(QStringLiteral("Confirm it's you"), kSize, parent), m_screen(screen),
      m_onConfirmed(std::move(onConfirmed)) {
    setObjectName(QStringLiteral("step-up"));
    m_screen->setParent(this);
    auto* body = new QWidget;
    QVBoxLayout* column = Stack::vertical(body, 0);
    column->addWidget(buildCards(body));
    column->addWidget(buildCode(body));
    column->addWidget(buildRecovery(body));
    column->addWidget(buildPasskey(body));
    setControls(body);
    setButtons(buildFooter());
    shows(this, m_screen, &StepUpScreen::shownChanged, &StepUpScreen::shown, &StepUpView::apply);
    connect(m_screen, &StepUpScreen::confirmed, this, &StepUpView::onConfirmed);
}

// The screen is made before this object exists, so it gets the sheet as its parent only later, in
// the private constructor.
StepUpView::StepUpView(StepUpFlow* flow, std::function<void()> onConfirmed, QWidget* parent)
    : StepUpView(new StepUpScreen(flow, nullptr), std::move(onConfirmed), parent) {}

StepUpView::StepUpView(AppModel& model, std::function<void()> onConfirmed, QWidget* parent)
    : StepUpView(
          new StepUpScreen(new StepUpFlow(model.securityHost(), passkeyAssertionFor(model, nullptr)), &model),
          std::move(onConfirmed), parent) {}

QWidget* StepUpView::buildCards(QWidget* parent) {
    m_cards = new QWidget(parent);
    m_cardStack = Stack::vertical(m_cards, kCardSpacing);
    // A card is made for each listed method, offered or not, and stays hidden and outside the
    // layout until showMethods() places it.
    for (const auto& [method, raw] : enumCases<SecondFactorMethod>) {
        auto* card = new MethodCard(method, m_cards);
        card->hide();
        connect(card, &MethodCard::clicked, m_screen,
                [screen = m_screen, method = method] { screen->choose(method); });
        m_cardsByMethod.insert(method, card);
    }
    return m_cards;
}

// This part has no submit button: the field's completed signal starts the check. Each edit goes to
// setCode(), so the screen is told of the code as it is typed.
QWidget* StepUpView::buildCode(QWidget* parent) {
    m_codeBody = new QWidget(parent);
    QVBoxLayout* column = Stack::vertical(m_codeBody, FactorSheetFrame::kSpacing);
    m_code = new CodeField(QStringLiteral("step-up-code"), m_codeBody);
    connect(m_code, &CodeField::codeEdited, m_screen, &StepUpScreen::setCode);
    connect(m_code, &CodeField::completed, m_screen, &StepUpScreen::verifyWhenFree);
    column->addWidget(m_code);
    m_resend = new PlainButton(QStringLiteral("resend-code"), QStringLiteral("Send a New Code"), m_codeBody);
    CorvaneType::formLink().colored(Look::blueText).apply(m_resend);
    connect(m_resend, &PlainButton::clicked, m_screen, &StepUpScreen::resend);
    column->addWidget(m_resend, 0, Qt::AlignLeft);
    return m_codeBody;
}

QWidget* StepUpView::buildRecovery(QWidget* parent) {
    m_recoveryBody = new QWidget(parent);
    QVBoxLayout* column = Stack::vertical(m_recoveryBody, FactorSheetFrame::kSpacing);
    auto* field = new LabeledField(QStringLiteral("recovery-code"), QStringLiteral("Recovery code"),
                                   QString(), m_recoveryBody);
    m_recovery = field->edit();
    m_recovery->setFont(Look::codeEntry().font);
    // textEdited comes only from the person's edits, not from setText(), so the text written by
    // apply() does not return to the screen as input.
    connect(m_recovery, &QLineEdit::textEdited, m_screen, &StepUpScreen::setCode);
    connect(m_recovery, &QLineEdit::returnPressed, m_screen, &StepUpScreen::verify);
    column->addWidget(field);
    m_submit = new CorvaneVPNButton(QStringLiteral("continue"), recoveryButtonLabel(false),
                                    {Variant::primary, kButtonHeight}, m_recoveryBody);
    m_submit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_submit, &CorvaneVPNButton::clicked, m_screen, &StepUpScreen::verify);
    column->addWidget(m_submit);
    return m_recoveryBody;
}

QWidget* StepUpView::buildPasskey(QWidget* parent) {
    m_passkeyBody = new QWidget(parent);
    QVBoxLayout* column = Stack::vertical(m_passkeyBody, kCardSpacing);
    m_passkey = new CorvaneVPNButton(QStringLiteral("use-passkey"), passkeyButtonLabel(false),
                                     {Variant::primary, kButtonHeight}, m_passkeyBody);
    m_passkey->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_passkey->setSymbol(CorvaneVPNButton::LabelSymbol{QStringLiteral("touchid")});
    connect(m_passkey, &CorvaneVPNButton::clicked, m_screen, &StepUpScreen::usePasskey);
    column->addWidget(m_passkey);
    return m_passkeyBody;
}

QWidget* StepUpView::buildFooter() {
    auto* footer = new QWidget;
    QHBoxLayout* row = Stack::horizontal(footer, FactorSheetFrame::kFooterSpacing);
    m_otherMethod =
        new CorvaneVPNButton(QStringLiteral("other-method"), QStringLiteral("Choose another method"),
                             {Variant::ghost, kFooterButtonHeight}, footer);
    m_otherMethod->setSymbol(CorvaneVPNButton::LabelSymbol{QStringLiteral("arrow.left")});
    connect(m_otherMethod, &CorvaneVPNButton::clicked, m_screen,
            [screen = m_screen] { screen->choose(std::nullopt); });
    row->addWidget(m_otherMethod);
    Stack::addFlexibleSpace(row, 0);
    auto* cancel = new CorvaneVPNButton(QStringLiteral("cancel"), QStringLiteral("Cancel"),
                                        {Variant::outline, kFooterButtonHeight}, footer);
    // Cancel only closes the sheet; the caller's callback does not run.
    connect(cancel, &CorvaneVPNButton::clicked, this, &SheetContent::dismiss);
    row->addWidget(cancel);
    return footer;
}

// The first showing picks the first screen (and sends the e-mail code when that is the only way).
void StepUpView::showEvent(QShowEvent* event) {
    FactorSheetFrame::showEvent(event);
    m_screen->start();
}

// Writes the whole state on every change, so what is visible depends on shown alone and not on
// what was up before. The controls value picks one part: codeField shows the code part with the
// resend link hidden, codeFieldAndResend shows both, and with either the cards, recovery and
// passkey parts are hidden.
void StepUpView::apply(const StepUpShown& shown) {
    setHeader(shown.prompt.title, shown.prompt.text);
    const Controls controls = shown.prompt.controls;
    m_cards->setVisible(controls == Controls::methodCards);
    showMethods(shown.methods);
    m_codeBody->setVisible(controls == Controls::codeField || controls == Controls::codeFieldAndResend);
    m_resend->setVisible(controls == Controls::codeFieldAndResend);
    m_resend->setEnabled(!shown.busy);
    m_recoveryBody->setVisible(controls == Controls::recoveryField);
    m_passkeyBody->setVisible(controls == Controls::passkeyButton);
    setMessage(shown.error);
    // What the person types stays as typed; only the flow's own change (a cleared code) is shown.
    if (m_code->code() != shown.code)
        m_code->setCode(shown.code);
    // An error of whatever kind marks the code field, and the mark goes once the error is gone.
    m_code->setInvalid(shown.error.has_value());
    // Both fields mirror the same code. Comparing first matters because setText() moves the cursor
    // to the end, which would disturb someone editing in the middle.
    if (m_recovery->text() != shown.code)
        m_recovery->setText(shown.code);
    m_submit->setText(shown.recoveryLabel);
    m_submit->setEnabled(shown.canSubmitRecovery);
    m_passkey->setText(shown.passkeyLabel);
    m_passkey->setEnabled(!shown.busy);
    m_otherMethod->setVisible(shown.otherMethodsShown);
}

// The offered methods' cards in the account's order; the others hidden.
void StepUpView::showMethods(const QList<SecondFactorMethod>& methods) {
    // apply() runs on every change, so an unchanged list leaves the cards alone. The remembered
    // list starts empty, which fits the cards' hidden start.
    if (methods == m_methodsShown)
        return;
    m_methodsShown = methods;
    // Emptying the layout first gives the new order even when the same cards stay: from A, B to B,
    // A both are taken out and put back reversed. removeWidget() does not delete a card, so it can
    // return later.
    for (MethodCard* card : std::as_const(m_cardsByMethod)) {
        m_cardStack->removeWidget(card);
        card->hide();
    }
    for (SecondFactorMethod method : methods) {
        if (MethodCard* card = m_cardsByMethod.value(method)) {
            m_cardStack->addWidget(card);
            card->show();
        }
    }
}

// Only once: the sheet closes first, then the page carries on.
void StepUpView::onConfirmed() {
    if (m_reported)
        return;
    m_reported = true;
    // The copy outlives the sheet: dismiss() may lead to its deletion, so nothing after that call
    // may touch a member. An empty callback is allowed.
    std::function<void()> onConfirmed = m_onConfirmed;
    dismiss();
    if (onConfirmed)
        onConfirmed();
}

} // namespace corvane
