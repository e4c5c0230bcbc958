#include "Views/Referral/ClaimInviteCodeCard.h"

#include "Views/Common/PanelCard.h"
#include "Views/Referral/ReferralDecisions.h"

#include "Model/AppModel.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Text/Text.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"

#include <QLineEdit>
#include <QPointer>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = ReferralDecisions;

ClaimInviteCodeCard::ClaimInviteCodeCard(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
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
    fieldFrame->setMaximumWidth(200);
    auto* fieldLayout = Stack::horizontal(fieldFrame, 0, {12, 0, 12, 0});
    m_field = new QLineEdit(fieldFrame);
    m_field->setObjectName(QStringLiteral("code"));
    m_field->setPlaceholderText(QStringLiteral("K7Q2MX"));
    m_field->setFrame(false);
    Look::codeField().apply(m_field);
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
    connect(m_field, &QLineEdit::textChanged, this, &ClaimInviteCodeCard::refresh);
    refresh();
}

void ClaimInviteCodeCard::setReward(const QString& reward) {
    m_explanation->setText(
        QStringLiteral("You get ") + reward +
        QStringLiteral(" extra data now. Your friend gets theirs when you first connect."));
}

void ClaimInviteCodeCard::submit() {
    if (m_busy)
        return;
    const QString code = D::normalizedClaimCode(m_field->text());
    if (code.isEmpty())
        return;
    m_busy = true;
    m_result.reset();
    refresh();
    launch(runClaim(code), this);
}

QCoro::Task<> ClaimInviteCodeCard::runClaim(QString code) {
    std::optional<qint64> added;
    std::exception_ptr failure;
    try {
        QCoro::Task<qint64> claiming = m_model.claimReferral(std::move(code));
        added = co_await guarded(this, std::move(claiming));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (added) {
        m_result = Result{D::claimSuccessText(*added), false};
        m_field->clear();
    } else if (const auto text = D::claimFailureText(failure)) {
        m_result = Result{*text, true};
    }
    m_busy = false;
    refresh();
}

void ClaimInviteCodeCard::refresh() {
    m_button->setText(D::claimButtonLabel(m_busy));
    m_button->setEnabled(D::claimEnabled(m_busy, m_field->text()));
    m_outcome->setVisible(m_result.has_value());
    if (m_result) {
        m_outcome->setText(m_result->text);
        m_outcome->setStyle(
            CorvaneType::message().colored(m_result->failed ? P::destructive : P::greenText).wrapping());
    }
}

} // namespace corvane
