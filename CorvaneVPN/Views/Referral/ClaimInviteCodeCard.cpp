/*
 * Builds a card in which a person types a friend's invite code and claims it, and keeps that card
 * in step with a ReferralScreen. Button clicks and Return both run submit(), which hands the typed
 * text to the screen; the answer comes back through the screen's signals. Busy state, result and
 * reward are read from the screen at each redraw, so the card stores no copy of them. The screen
 * is held by reference and must outlive any use of the card.
 */
#include "Views/Referral/ClaimInviteCodeCard.h"

#include "Views/Common/PanelCard.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QLineEdit>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = ReferralDecisions;

ClaimInviteCodeCard::ClaimInviteCodeCard(ReferralScreen& screen, QWidget* parent)
    : QWidget(parent), m_screen(screen) {
    setObjectName(QStringLiteral("claimCard"));
    auto* content = new QWidget(this);
    auto* column = Stack::vertical(content, 12);
    auto* texts = Stack::column(4);
    texts->addWidget(new Text(QStringLiteral("Have a friend's code?"), CorvaneType::rowTitle(), content));
    m_explanation = new Text(QString(), CorvaneType::rowDetail().wrapping(), content);
    texts->addWidget(m_explanation);
    column->addLayout(texts);

    auto* row = Stack::row(10);
    auto* fieldFrame = new PanelCard(P::lineStrong, P::lineStrong, 8, content);
    fieldFrame->setFillOpacity(0.3);
    fieldFrame->setFixedHeight(36);
    // The frame takes the row's spare width but stops at 200 pixels; the stretch added after the
    // button takes the rest, so the button stays next to the field.
    fieldFrame->setMaximumWidth(200);
    auto* fieldLayout = Stack::horizontal(fieldFrame, 0, {12, 0, 12, 0});
    m_field = new QLineEdit(fieldFrame);
    m_field->setObjectName(QStringLiteral("code"));
    m_field->setPlaceholderText(QStringLiteral("K7Q2MX"));
    m_field->setFrame(false);
    Look::codeField().apply(m_field);
    // Lets the fill of the frame around the field show behind the text.
    m_field->setStyleSheet(QStringLiteral("background: transparent;"));
    fieldLayout->addWidget(m_field);
    row->addWidget(fieldFrame, 1);
    m_button = new CorvaneVPNButton(QStringLiteral("addCode"), D::claimButtonLabel(false),
                                    {CorvaneVPNButtonStyle::Variant::primary, 40}, content);
    row->addWidget(m_button);
    row->addStretch(0);
    column->addLayout(row);
    m_outcome = new Text(QString(), CorvaneType::message().wrapping(), content);
    m_outcome->setObjectName(QStringLiteral("outcome"));
    column->addWidget(m_outcome);

    Stack::vertical(this, 0)->addWidget(new Card(16, 12, content, this));
    connect(m_button, &CorvaneVPNButton::clicked, this, &ClaimInviteCodeCard::submit);
    connect(m_field, &QLineEdit::returnPressed, this, &ClaimInviteCodeCard::submit);
    connect(m_field, &QLineEdit::textChanged, this, &ClaimInviteCodeCard::showButton);
    connect(&screen, &ReferralScreen::claimBusyChanged, this, &ClaimInviteCodeCard::showButton);
    connect(&screen, &ReferralScreen::claimResultChanged, this, &ClaimInviteCodeCard::showOutcome);
    // Clearing a filled field emits textChanged, so showButton() runs again with an empty text.
    connect(&screen, &ReferralScreen::claimed, m_field, &QLineEdit::clear);
    auto showReward = [this] {
        m_explanation->setText(
            QStringLiteral("You get ") + m_screen.reward() +
            QStringLiteral(" extra data now. Your friend gets theirs when you first connect."));
    };
    showReward();
    connect(&screen, &ReferralScreen::rewardChanged, this, showReward);
    // Signals report changes only, so the first state is drawn by hand.
    showButton();
    showOutcome();
}

void ClaimInviteCodeCard::submit() {
    m_screen.claim(m_field->text());
}

// Label and enabled state are worked out afresh from the busy flag and the typed text, which is
// why both claimBusyChanged and textChanged lead here.
void ClaimInviteCodeCard::showButton() {
    m_button->setText(D::claimButtonLabel(m_screen.claimBusy()));
    m_button->setEnabled(D::claimEnabled(m_screen.claimBusy(), m_field->text()));
}

void ClaimInviteCodeCard::showOutcome() {
    const std::optional<ReferralScreen::ClaimResult> result = m_screen.claimResult();
    // Without a result the line is hidden and keeps its old text, which is replaced before it
    // shows again.
    m_outcome->setVisible(result.has_value());
    if (result) {
        m_outcome->setText(result->text);
        m_outcome->setStyle(
            CorvaneType::message().colored(result->failed ? P::destructive : P::greenText).wrapping());
    }
}

} // namespace corvane
