/*
 * Builds the chooser, three method bodies and the links below them up front, then switches between
 * them by visibility. A click on a card sets the method in the flow, and the screen's next state
 * reaches apply, which shows the matching body. Choosing no method leads back to the cards. The
 * passkey, recovery and authenticator bodies all exist at once, so apply updates hidden ones too,
 * and both code entries feed the same value in the flow.
 */
#include "Views/SignIn/SignInSecondFactorStep.h"

#include "Views/SignIn/CodeField.h"
#include "Views/SignIn/LabeledField.h"
#include "Views/SignIn/MethodCard.h"

#include "Screens/SignIn/SignInScreen.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

SignInSecondFactorStep::SignInSecondFactorStep(SignInScreen& screen, QWidget* parent) : QWidget(parent) {
    auto* stack = Stack::vertical(this, kStepSpacing);
    m_header = new SignInStepHeader(tr("Two-factor authentication"), QString(), QString(), this);
    stack->addWidget(m_header);
    // The builder calls fill the members apply uses, so all of them must run before the shows call
    // at the end. Their order is also the order on screen.
    stack->addWidget(chooser(screen));
    stack->addWidget(passkeyBody(screen));
    stack->addWidget(recoveryBody(screen));
    stack->addWidget(authenticatorBody(screen));
    stack->addWidget(bottomLinks(screen));
    shows(this, &screen, &SignInScreen::secondFactorStepChanged, &SignInScreen::secondFactorStep,
          &SignInSecondFactorStep::apply);
}

QWidget* SignInSecondFactorStep::chooser(SignInScreen& screen) {
    m_chooser = new QWidget(this);
    m_cardStack = Stack::vertical(m_chooser, 8);
    // Makes one card for each enum case, hidden and not yet in the layout; showMethods later adds
    // the offered ones. A new enum case gets a card with no change here.
    for (const auto& [method, raw] : enumCases<SecondFactorMethod>) {
        auto* card = new MethodCard(method, m_chooser);
        card->hide();
        // The lambda copies method by name because a structured binding cannot be captured
        // directly before C++20, and the loop variable is gone by the time of the click.
        connect(card, &QAbstractButton::clicked, &screen.flow(),
                [&screen, method = method] { screen.flow().choose(method); });
        m_cards.insert(method, card);
    }
    return m_chooser;
}

QWidget* SignInSecondFactorStep::passkeyBody(SignInScreen& screen) {
    m_passkeyBody = new QWidget(this);
    auto* stack = Stack::vertical(m_passkeyBody, 16);
    m_passkey = signInButton(QStringLiteral("usePasskey"), QString(), Variant::primary, 44, m_passkeyBody);
    m_passkey->setSymbol(CorvaneVPNButton::LabelSymbol{QStringLiteral("touchid"), false, 15});
    connect(m_passkey, &QAbstractButton::clicked, &screen.flow(), &SignInFlow::usePasskey);
    stack->addWidget(m_passkey);
    m_passkeyError = new SignInErrorLine(m_passkeyBody);
    stack->addWidget(m_passkeyError);
    return m_passkeyBody;
}

QWidget* SignInSecondFactorStep::recoveryBody(SignInScreen& screen) {
    m_recoveryBody = new QWidget(this);
    auto* stack = Stack::vertical(m_recoveryBody, 16);
    auto* field =
        new LabeledField(QStringLiteral("recoveryCode"), tr("Recovery code"), QString(), m_recoveryBody);
    // Only the inner line edit is kept, for apply to fill; the LabeledField around it belongs to
    // the body.
    m_recovery = field->edit();
    m_recovery->setFont(Look::codeEntry().upper().drawnFont());
    connect(m_recovery, &QLineEdit::textChanged, &screen.flow(), &SignInFlow::setSecondCode);
    connect(m_recovery, &QLineEdit::returnPressed, &screen.flow(), &SignInFlow::verifySecondFactor);
    stack->addWidget(field);
    m_recoveryError = new SignInErrorLine(m_recoveryBody);
    stack->addWidget(m_recoveryError);
    m_recoveryContinue =
        signInButton(QStringLiteral("recoveryContinue"), QString(), Variant::primary, 44, m_recoveryBody);
    connect(m_recoveryContinue, &QAbstractButton::clicked, &screen.flow(), &SignInFlow::verifySecondFactor);
    stack->addWidget(m_recoveryContinue);
    return m_recoveryBody;
}

QWidget* SignInSecondFactorStep::authenticatorBody(SignInScreen& screen) {
    m_authenticatorBody = new QWidget(this);
    auto* stack = Stack::vertical(m_authenticatorBody, 16);
    m_code = new CodeField(QStringLiteral("secondCode"), m_authenticatorBody);
    connect(m_code, &CodeField::codeEdited, &screen.flow(), &SignInFlow::setSecondCode);
    // Completion goes to the screen, and this body has no button of its own. The recovery body
    // instead calls verifySecondFactor on the flow, from Return or its button.
    connect(m_code, &CodeField::completed, &screen, &SignInScreen::verifySecondFactorWhenFree);
    stack->addWidget(m_code, 0, Qt::AlignLeft);
    m_codeError = new SignInErrorLine(m_authenticatorBody);
    stack->addWidget(m_codeError);
    m_checking = new Text(tr("Checking your code…"), CorvaneType::lead(), m_authenticatorBody);
    stack->addWidget(m_checking);
    return m_authenticatorBody;
}

QWidget* SignInSecondFactorStep::bottomLinks(SignInScreen& screen) {
    auto* links = new QWidget(this);
    auto* stack = Stack::vertical(links, 4);
    stack->addWidget(new RowDivider(links));
    // The layout adds its own spacing of 4 once across the spacer, so 12 more makes a gap of 16
    // under the divider. The gap stays 16 when the row below is hidden.
    stack->addSpacing(16 - 4);
    auto* other = signInButton(QStringLiteral("chooseAnotherMethod"), tr("Choose another method"),
                               Variant::ghost, 40, links, false);
    other->setSymbol(CorvaneVPNButton::LabelSymbol{QStringLiteral("arrow.left"), false, 13});
    // An empty choice makes apply show the cards again, while startAgain below restarts the whole
    // flow.
    connect(other, &QAbstractButton::clicked, &screen.flow(),
            [&screen] { screen.flow().choose(std::nullopt); });
    // Keeps the holder rather than the button, so hiding it takes the whole row out of the layout.
    m_otherMethod = leadingAligned(other, links);
    stack->addWidget(m_otherMethod);
    auto* again = signInButton(QStringLiteral("startAgain"), tr("Start Again with Another Email"),
                               Variant::ghost, 40, links, false);
    again->setForeground(P::mutedForeground);
    connect(again, &QAbstractButton::clicked, &screen.flow(), &SignInFlow::restart);
    stack->addWidget(leadingAligned(again, links));
    return links;
}

void SignInSecondFactorStep::apply(const SignInSecondFactorShown& shown) {
    m_header->setTitle(shown.header.title);
    m_header->setSubtitle(shown.header.subtitle);
    const std::optional<SecondFactorMethod> method = shown.method;
    // Exactly one of the chooser and the three bodies is visible. An empty method shows the
    // chooser, and since an empty optional equals no value, the passkey and recovery bodies are
    // hidden.
    m_chooser->setVisible(!method);
    showMethods(shown.methods);
    m_passkeyBody->setVisible(method == SecondFactorMethod::passkey);
    m_recoveryBody->setVisible(method == SecondFactorMethod::recoveryCode);
    // The check for a method is needed because an empty optional also compares unequal to both
    // values and would show this body beside the chooser. Any other method, including one added
    // later, lands here.
    m_authenticatorBody->setVisible(method && method != SecondFactorMethod::passkey &&
                                    method != SecondFactorMethod::recoveryCode);
    m_otherMethod->setVisible(shown.otherMethodsShown);
    // Each body has its own error line; all get the same error, and only the one in the visible
    // body is seen.
    for (SignInErrorLine* error : {m_passkeyError, m_recoveryError, m_codeError})
        error->show(shown.error);
    m_passkey->setText(shown.passkeyLabel);
    m_passkey->setEnabled(shown.passkeyEnabled);
    showText(m_recovery, shown.code);
    m_recoveryContinue->setText(shown.recoveryContinueLabel);
    m_recoveryContinue->setEnabled(shown.canContinueRecovery);
    if (m_code->code() != shown.code)
        m_code->setCode(shown.code);
    m_code->setInvalid(shown.error.has_value());
    m_checking->setVisible(shown.checking);
}

// The offered methods' cards in the service's order; the others hidden.
void SignInSecondFactorStep::showMethods(const QList<SecondFactorMethod>& methods) {
    // An unchanged list leaves the cards alone, so ordinary state updates do not hide and show
    // them again. The remembered list starts empty, which matches the cards as made: all hidden.
    if (methods == m_methodsShown)
        return;
    m_methodsShown = methods;
    // Every card goes back to hidden and out of the layout first, so the loop below can add them
    // in list order and use visibility as its mark. The hash's own order does not matter here.
    for (MethodCard* card : std::as_const(m_cards)) {
        m_cardStack->removeWidget(card);
        card->hide();
    }
    MethodCard* previous = nullptr;
    for (SecondFactorMethod method : methods) {
        MethodCard* card = m_cards.value(method);
        // Skips a method without a card and one listed twice: passkey, recoveryCode, passkey gives
        // two cards. isVisibleTo asks about the card relative to the chooser, so the test also
        // works while the chooser itself is hidden, when isVisible would be false.
        if (!card || card->isVisibleTo(m_chooser))
            continue;
        m_cardStack->addWidget(card);
        card->show();
        // Tab goes through the cards in the order they show.
        if (previous)
            setTabOrder(previous, card);
        // Skipped entries never get here, so the Tab chain links only cards that were added.
        previous = card;
    }
}

} // namespace corvane
