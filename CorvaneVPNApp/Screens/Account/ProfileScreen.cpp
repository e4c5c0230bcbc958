/*
 * Keeps the profile form in step with the stored user and the typed drafts, and runs its changes
 * one at a time. An action checks that nothing is being saved and that its input passes, then
 * hands `run` a closure with copies of its values. `run` marks the field as saving and starts
 * `runAction`, which awaits the outcome and ends in a result line or a request for the step-up.
 * `update` derives the buttons and stored values again, so code that changes a draft, `m_saving`
 * or `m_codeSentTo` has to be followed by `updateNow`.
 */
#include "Screens/Account/ProfileScreen.h"

#include "Screens/Account/ProfileFormRules.h"

#include "Model/AppModel.h"
#include "Security/TypedText.h"

namespace corvane {

namespace R = ProfileFormRules;

ProfileScreen::ProfileScreen(AppModel& model, QObject* parent)
    : ScreenModel(parent), m_model(model), m_channel(PhoneChannel::sms) {
    follow(&model);
    updateNow();
}

void ProfileScreen::update() {
    const std::optional<User>& user = m_model.user();
    m_storedName = user ? user->name : QString();
    m_storedEmail = user ? user->email : QString();
    m_country = user ? user->country.value_or(QString()) : QString();
    const std::optional<Field> saving = m_saving;
    const bool busy = saving.has_value();
    // While the email is being saved its button reads "Saving…" and the name's still reads "Save",
    // but neither can be pressed: one change under way disables each button made here.
    const auto button = [&](Field field, const char* idle, const char* working, bool can) {
        return FormButtonShown{QString::fromUtf8(saving == field ? working : idle), !busy && can};
    };
    m_saveName = button(Field::name, "Save", "Saving…", R::canSaveName(m_nameDraft, user));
    m_changeEmail = button(Field::email, "Change", "Saving…",
                           R::emailChanged(m_emailDraft, user) && R::emailLooksValid(m_emailDraft));
    m_countryEnabled = saving != Field::country;
    m_sendCode =
        button(Field::sendCode, "Send Code", "Sending…", R::normalizedPhone(m_phoneDraft).has_value());
    m_confirmCode = button(Field::confirmPhone, "Confirm", "Confirming…", m_codeDraft.size() == 6);
    // Depends on `m_codeSentTo`, so the stored number steps aside while a code sent to another one
    // waits.
    if (user && user->phoneE164 && !m_codeSentTo.value()) {
        const bool confirmed = user->phoneVerifiedAt.has_value();
        m_phoneOnFile = PhoneOnFile{*user->phoneE164,
                                    confirmed ? QStringLiteral("Confirmed") : QStringLiteral("Not confirmed"),
                                    confirmed ? StatusTone::green : StatusTone::amber};
    } else {
        m_phoneOnFile = std::nullopt;
    }
}

void ProfileScreen::setNameDraft(const QString& text) {
    m_nameDraft = text;
    updateNow();
}

void ProfileScreen::setEmailDraft(const QString& text) {
    m_emailDraft = text;
    updateNow();
}

void ProfileScreen::setPhoneDraft(const QString& text) {
    m_phoneDraft = text;
    updateNow();
}

void ProfileScreen::setCodeDraft(const QString& text) {
    m_codeDraft = text;
    updateNow();
}

// Tests the button's own rule again, so a call that doesn't come from an enabled button can't save
// a blank or unchanged name.
void ProfileScreen::saveName() {
    if (m_saving.value() || !R::canSaveName(m_nameDraft, m_model.user()))
        return;
    const QString name = trimmedSpacesAndTabs(m_nameDraft);
    run(Field::name, QStringLiteral("Name saved."),
        [this, name] { return m_model.updateProfile(name, std::nullopt, std::nullopt); });
}

void ProfileScreen::changeEmail() {
    const QString typed = m_emailDraft;
    if (m_saving.value() || !R::emailChanged(typed, m_model.user()) || !R::emailLooksValid(typed))
        return;
    // Only trimmed: the lower case serves the comparison, and the address goes out with the
    // capitals typed.
    const QString address = trimmedSpacesAndTabs(typed);
    run(Field::email, QStringLiteral("Check ") + address + QStringLiteral(" to confirm the change."),
        [this, address] { return m_model.updateProfile(std::nullopt, std::nullopt, address); });
}

void ProfileScreen::setCountry(const QString& code) {
    const std::optional<QString> current = m_model.user() ? m_model.user()->country : std::nullopt;
    // With no country stored, `current` is empty and equals no code, so a first choice goes
    // through.
    if (code.isEmpty() || code == current || m_saving.value())
        return;
    run(Field::country, QStringLiteral("Country saved."),
        [this, code] { return m_model.updateProfile(std::nullopt, code, std::nullopt); });
}

// Needs no `updateNow`, as nothing in `update` reads the channel.
void ProfileScreen::setChannel(PhoneChannel channel) {
    m_channel = channel;
}

// Number and channel are taken at the press, so later edits don't alter the sending under way.
// There is no success line; `codeSentTo` shows the result.
void ProfileScreen::sendCode() {
    const std::optional<QString> number = R::normalizedPhone(m_phoneDraft);
    if (m_saving.value() || !number)
        return;
    const PhoneChannel channel = m_channel;
    run(Field::sendCode, std::nullopt,
        [this, number = *number, channel] { return sendCodeTo(number, channel); });
}

// Takes its number by value, since the coroutine still needs it after the caller has returned.
QCoro::Task<> ProfileScreen::sendCodeTo(QString number, PhoneChannel channel) {
    QCoro::Task<> sending = m_model.sendPhoneCode(number, channel);
    co_await guarded(this, std::move(sending));
    // Reached only when the sending succeeded; a failure leaves by exception for `runAction` and
    // no number waits for a code.
    m_codeSentTo = number;
}

void ProfileScreen::confirmCode() {
    // Confirms the number the code went to, not the draft, which may have been edited since.
    const std::optional<QString> number = m_codeSentTo;
    const QString code = m_codeDraft;
    if (m_saving.value() || !number || code.size() != 6)
        return;
    run(Field::confirmPhone, QStringLiteral("Phone number confirmed."),
        [this, number = *number, code] { return confirm(number, code); });
}

QCoro::Task<> ProfileScreen::confirm(QString number, QString code) {
    QCoro::Task<> confirming = m_model.confirmPhone(std::move(number), std::move(code));
    co_await guarded(this, std::move(confirming));
    m_codeSentTo = std::nullopt;
    // Sent while `m_saving` is still set; the result line and the enabled buttons follow in
    // `runAction`.
    Q_EMIT phoneConfirmed();
}

void ProfileScreen::useAnotherNumber() {
    m_codeSentTo = std::nullopt;
    updateNow();
}

void ProfileScreen::resume() {
    // Emptied before the retry, so a new demand for the step-up can be stored again and a second
    // `resume` does nothing. The retry reads the drafts as they are now and checks them afresh.
    const std::optional<Field> field = std::exchange(m_waitingForStepUp, std::nullopt);
    if (field == Field::email)
        changeEmail();
    else if (field == Field::sendCode)
        sendCode();
}

// Doesn't check for a change under way itself: callers must have seen `m_saving` empty. It is set
// before the start, so a second press finds it taken.
void ProfileScreen::run(Field field, std::optional<QString> success, std::function<QCoro::Task<>()> action) {
    m_saving = field;
    m_message = std::nullopt;
    updateNow();
    start(runAction(field, std::move(success), std::move(action)));
}

// The model's work runs to its end; only what touches the screen is skipped when it has gone.
QCoro::Task<> ProfileScreen::runAction(Field field, std::optional<QString> success,
                                       std::function<QCoro::Task<>()> action) {
    QCoro::Task<std::optional<std::exception_ptr>> working = outcomeOf(std::move(action));
    const std::optional<std::exception_ptr> outcome = co_await guarded(this, std::move(working));
    // An empty outcome means stop without touching the screen; a null exception inside a present
    // outcome means success.
    if (!outcome)
        co_return;
    // Cleared before `stepUpRequested`, or a `resume` called straight from its handler would be
    // turned away as busy.
    m_saving = std::nullopt;
    if (const std::exception_ptr error = *outcome) {
        if (const R::Failure failed = R::failure(error); failed.stepUp) {
            m_waitingForStepUp = field;
            Q_EMIT stepUpRequested();
        } else {
            m_message = ActionMessage{failed.text, true};
        }
    } else if (success) {
        m_message = ActionMessage{*success, false};
    }
    updateNow();
}

} // namespace corvane
