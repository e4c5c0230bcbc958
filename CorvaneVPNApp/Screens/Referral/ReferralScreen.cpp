/*
 * Mirrors the model's referral into bindable properties and runs the page's actions. update()
 * derives the reward, subtitle, claim visibility and listed invitations when referralChanged
 * arrives; loading and claiming run as coroutines that await the model through guarded(). Copying
 * and sharing end in signals, which leave the clipboard and the link to the view.
 */
#include "Screens/Referral/ReferralScreen.h"

#include "Model/AppModel.h"
#include "Model/ReferralCopy.h"
#include "Support/Clock.h"

#include <QUrlQuery>

namespace corvane {

namespace D = ReferralDecisions;

ReferralScreen::ReferralScreen(AppModel& model, Clock& clock, QObject* parent)
    : ScreenModel(parent), m_model(model), m_copiedTimer(clock.makeTimer()) {
    m_copiedTimer->setSingleShot(true);
    connect(m_copiedTimer.get(), &ClockTimer::timeout, this, [this] { m_copied = std::nullopt; });
    follow(&model, &AppModel::referralChanged);
    updateNow();
}

ReferralScreen::~ReferralScreen() = default;

void ReferralScreen::update() {
    const std::optional<Referral>& referral = m_model.referral();
    m_referral = referral;
    m_reward = referral ? ReferralCopy::amount(referral->rewardBytes) : QString();
    // Reads the reward set just above, so the order of these two matters.
    m_subtitle = referral && referral->enabled ? ReferralCopy::headline(m_reward.value()) : QString();
    m_showsClaim = referral && referral->canClaim;
    m_invites = referral ? D::visibleInvites(referral->invites, m_showingAll) : QList<ReferralInvite>();
}

void ReferralScreen::appear() {
    if (m_appeared)
        return;
    m_appeared = true;
    start(load());
}

void ReferralScreen::retry() {
    // appear() needs no such line, as m_loading starts out true.
    m_loading = true;
    start(load());
}

QCoro::Task<> ReferralScreen::load() {
    co_await guarded(this, m_model.loadReferral());
    m_loading = false;
}

void ReferralScreen::copy(D::Copied kind) {
    const std::optional<Referral> referral = m_referral.value();
    if (!referral)
        return;
    Q_EMIT clipboardRequested(kind == D::Copied::code ? referral->code : referral->link.toString());
    m_copied = kind;
    // Each press shows its confirmation for the full time.
    m_copiedTimer->start(copiedFor);
}

void ReferralScreen::share() {
    const std::optional<Referral> referral = m_referral.value();
    if (!referral)
        return;
    QUrl mail(QStringLiteral("mailto:"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("body"), ReferralCopy::shareMessage(m_reward.value(), referral->link));
    mail.setQuery(query);
    Q_EMIT linkRequested(mail);
}

void ReferralScreen::toggleShowingAll() {
    m_showingAll = !m_showingAll;
    // m_showingAll isn't part of the followed model, so the list has to be rebuilt from here.
    updateNow();
}

void ReferralScreen::claim(const QString& typed) {
    if (m_claimBusy)
        return;
    const QString code = D::normalizedClaimCode(typed);
    if (code.isEmpty())
        return;
    // Set before the coroutine starts, so a second press returns at the check above.
    m_claimBusy = true;
    m_claimResult = std::nullopt;
    start(runClaim(code));
}

QCoro::Task<> ReferralScreen::runClaim(QString code) {
    std::optional<qint64> added;
    std::exception_ptr failure;
    try {
        added = co_await guarded(this, m_model.claimReferral(std::move(code)));
    } catch (const ContextDestroyed&) {
        // The screen may be gone by now, so this leaves before any member below is touched; other
        // errors are kept for claimFailureText() to sort.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (added) {
        m_claimResult = ClaimResult{D::claimSuccessText(*added), false};
        Q_EMIT claimed();
    } else if (const auto text = D::claimFailureText(failure)) {
        m_claimResult = ClaimResult{*text, true};
    }
    // Reached after a success and a reported failure alike, so that the next claim is let in.
    m_claimBusy = false;
}

} // namespace corvane
