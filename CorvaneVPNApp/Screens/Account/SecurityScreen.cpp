/*
 * Shows the account's sign-in protection and sessions, and runs changes to them one at a time.
 * `update` rebuilds the rows from the model and the clock, with the words from `SecurityPageText`.
 * Actions go through `run`, which sets `m_busy`, and `runAction`, which clears it and reports the
 * end. An action that can be repeated travels along as a value, and is kept in `m_pending` when
 * the service wants the step-up, until `resume` takes it out.
 */
#include "Screens/Account/SecurityScreen.h"

#include "Screens/ScreenClock.h"

#include "Locale/DateFormat.h"
#include "Model/AppModel.h"

namespace corvane {

namespace T = SecurityPageText;

SecurityScreen::SecurityScreen(AppModel& model, Clock& clock, QObject* parent)
    : ScreenModel(parent), m_model(model), m_clock(new ScreenClock(clock, this)) {
    follow(&model);
    // The clock is followed too, because the session rows say how long ago each was active.
    follow(m_clock);
    updateNow();
}

SecurityScreen::~SecurityScreen() = default;

void SecurityScreen::update() {
    const std::optional<MfaOverview>& mfa = m_model.mfa();
    m_twoFactor = TwoFactorCardShown{T::twoFactorDetail(mfa), T::twoFactorControl(mfa)};
    QList<FactorShown> factors;
    if (mfa)
        for (const MfaFactor& factor : mfa->factors)
            factors.append(
                FactorShown{factor, T::factorName(factor),
                            QStringLiteral("Added ") + locale::formatDate(factor.createdAt, u"yMMMd")});
    // Filled in a local list and assigned once, so the property changes at most once per update,
    // not row by row.
    m_factors = factors;
    // Without an overview this is 0, which also counts as low.
    const qint64 remaining = mfa ? mfa->recoveryCodesRemaining : 0;
    m_recovery = RecoveryCodesShown{
        T::recoveryCount(remaining, T::recoveryCodeTotal(remaining, m_model.recoveryCodeSetSize())),
        T::recoveryCountIsLow(remaining)};

    // Read once, so the rows are measured from the same moment.
    const QDateTime now = m_clock->now();
    QList<SessionShown> sessions;
    for (const SignedInSession& session : m_model.sessions())
        sessions.append(SessionShown{session, T::sessionDetail(session, now)});
    m_sessions = sessions;
    m_offersSignOutOthers = T::offersSignOutOthers(m_model.sessions());
}

QString SecurityScreen::removalMessage() const {
    return T::removalMessage(m_model.mfa());
}

void SecurityScreen::removeFactor(const MfaFactor& factor) {
    run(Remove{factor}, QStringLiteral("Removed."), [this, factor] { return m_model.removeFactor(factor); });
}

void SecurityScreen::getNewCodes() {
    run(NewCodes{}, std::nullopt, [this] { return issueCodes(); });
}

// Passes no action to repeat, so a demand for the step-up ends as a failure sentence here.
void SecurityScreen::signOut(const SignedInSession& session) {
    run(std::nullopt, QStringLiteral("Signed out."),
        [this, session] { return m_model.revokeSession(session); });
}

void SecurityScreen::signOutOthers() {
    run(std::nullopt, QStringLiteral("Signed out everywhere else."),
        [this] { return m_model.revokeOtherSessions(); });
}

// Asks for the step-up at once, without a call to the service; `resume` then opens the enrolment.
void SecurityScreen::addAnotherWay() {
    m_pending = Add{};
    Q_EMIT stepUpRequested();
}

void SecurityScreen::resume() {
    // Taken out first, since the repeated action may need the step-up again and store itself anew.
    const std::optional<Action> pending = std::exchange(m_pending, std::nullopt);
    if (!pending)
        return;
    if (const auto* remove = std::get_if<Remove>(&*pending))
        removeFactor(remove->factor);
    else if (std::holds_alternative<Add>(*pending))
        Q_EMIT setupRequested();
    else
        getNewCodes();
}

QCoro::Task<> SecurityScreen::issueCodes() {
    QCoro::Task<QStringList> issuing = m_model.regenerateRecoveryCodes();
    const QStringList codes = co_await guarded(this, std::move(issuing));
    // The codes are handed on by the signal and not kept in the screen, so a listener must be
    // connected by then.
    Q_EMIT codesIssued(codes);
}

void SecurityScreen::run(std::optional<Action> repeat, std::optional<QString> success,
                         std::function<QCoro::Task<>()> action) {
    // A second action during the first is dropped, not queued.
    if (m_busy)
        return;
    m_busy = true;
    m_message = std::nullopt;
    start(runAction(std::move(repeat), std::move(success), std::move(action)));
}

// The model's work runs to its end; only what touches the screen is skipped when it has gone.
QCoro::Task<> SecurityScreen::runAction(std::optional<Action> repeat, std::optional<QString> success,
                                        std::function<QCoro::Task<>()> action) {
    QCoro::Task<std::optional<std::exception_ptr>> working = outcomeOf(std::move(action));
    const std::optional<std::exception_ptr> outcome = co_await guarded(this, std::move(working));
    if (!outcome)
        co_return;
    // Cleared before `stepUpRequested`, as a `resume` from its handler goes through `run`, which
    // refuses while busy.
    m_busy = false;
    if (const std::exception_ptr error = *outcome) {
        const T::Failure failed = T::failure(error, repeat.has_value());
        if (failed.stepUp) {
            // `repeat` holds an action here, since `failure` reports a step-up only when there is
            // one.
            m_pending = repeat;
            Q_EMIT stepUpRequested();
        } else {
            m_message = ActionMessage{failed.text, true};
        }
    } else if (success) {
        m_message = ActionMessage{*success, false};
    }
}

} // namespace corvane
