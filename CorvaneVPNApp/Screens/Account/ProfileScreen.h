#pragma once

#include "Screens/Account/ActionMessage.h"
#include "Screens/ScreenModel.h"
#include "Screens/StatusTone.h"

#include "Models/SignIn/CodeSent.h"

#include <QProperty>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

class AppModel;

// A button of the form: its words (which say when it works) and whether it can be pressed.
struct FormButtonShown {
    QString text;
    bool enabled = false;
    bool operator==(const FormButtonShown&) const = default;
};

// The number on file beside the phone's heading, with whether it is confirmed.
struct PhoneOnFile {
    QString number;
    QString status;
    StatusTone tone = StatusTone::amber;
    bool operator==(const PhoneOnFile&) const = default;
};

// What the editor of the person's own profile shows: what is stored, what each button can do with
// what the person typed, the phone's confirmation; and its work: saving the name, the sign-in
// address and the billing country, sending a code to a number and confirming it. The fields stay
// the view's: it hands their text over as the person types (the drafts), and the screen never
// writes them. Every change runs one at a time, ends in the result line, and turns the service's
// demand to confirm it's you into `stepUpRequested`, after which `resume()` tries an address change
// or a code sending again.
class ProfileScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(QString storedName READ storedName NOTIFY storedNameChanged)
    Q_PROPERTY(QString storedEmail READ storedEmail NOTIFY storedEmailChanged)
    Q_PROPERTY(QString country READ country NOTIFY countryChanged)
    Q_PROPERTY(FormButtonShown saveNameButton READ saveNameButton NOTIFY saveNameChanged)
    Q_PROPERTY(FormButtonShown changeEmailButton READ changeEmailButton NOTIFY changeEmailChanged)
    Q_PROPERTY(bool countryEnabled READ countryEnabled NOTIFY countryEnabledChanged)
    Q_PROPERTY(FormButtonShown sendCodeButton READ sendCodeButton NOTIFY sendCodeChanged)
    Q_PROPERTY(FormButtonShown confirmCodeButton READ confirmCodeButton NOTIFY confirmCodeChanged)
    Q_PROPERTY(PhoneChannel channel READ channel NOTIFY channelChanged)
    Q_PROPERTY(std::optional<QString> codeSentTo READ codeSentTo NOTIFY codeSentToChanged)
    Q_PROPERTY(std::optional<PhoneOnFile> phoneOnFile READ phoneOnFile NOTIFY phoneOnFileChanged)
    Q_PROPERTY(std::optional<ProfileScreen::Field> saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(std::optional<ActionMessage> message READ message NOTIFY messageChanged)
public:
    enum class Field { name, email, country, sendCode, confirmPhone };

    explicit ProfileScreen(AppModel& model, QObject* parent = nullptr);

    // What is stored, for the fields the person left alone; empty while signed out.
    QString storedName() const { return m_storedName; }
    QString storedEmail() const { return m_storedEmail; }
    // The stored billing country's code; empty when none is set.
    QString country() const { return m_country; }
    FormButtonShown saveNameButton() const { return m_saveName; }
    FormButtonShown changeEmailButton() const { return m_changeEmail; }
    // Not while the country itself is being saved.
    bool countryEnabled() const { return m_countryEnabled; }
    FormButtonShown sendCodeButton() const { return m_sendCode; }
    FormButtonShown confirmCodeButton() const { return m_confirmCode; }
    PhoneChannel channel() const { return m_channel; }
    // The number a code went to, while it waits to be confirmed.
    std::optional<QString> codeSentTo() const { return m_codeSentTo; }
    // None without a number, or while a code for a new one waits.
    std::optional<PhoneOnFile> phoneOnFile() const { return m_phoneOnFile; }
    std::optional<Field> saving() const { return m_saving; }
    std::optional<ActionMessage> message() const { return m_message; }

    // What the fields hold, as the person types.
    void setNameDraft(const QString& text);
    void setEmailDraft(const QString& text);
    void setPhoneDraft(const QString& text);
    void setCodeDraft(const QString& text);

    void saveName();
    void changeEmail();
    void setCountry(const QString& code);
    void setChannel(PhoneChannel channel);
    void sendCode();
    void confirmCode();
    // Back to the number's field; the code waiting goes.
    void useAnotherNumber();
    // Tries again what waited for the step-up.
    void resume();

Q_SIGNALS:
    void storedNameChanged();
    void storedEmailChanged();
    void countryChanged();
    void saveNameChanged();
    void changeEmailChanged();
    void countryEnabledChanged();
    void sendCodeChanged();
    void confirmCodeChanged();
    void channelChanged();
    void codeSentToChanged();
    void phoneOnFileChanged();
    void savingChanged();
    void messageChanged();
    void stepUpRequested();
    // The number is confirmed: its fields may go blank.
    void phoneConfirmed();

private:
    void update() override;
    void run(Field field, std::optional<QString> success, std::function<QCoro::Task<>()> action);
    QCoro::Task<> runAction(Field field, std::optional<QString> success,
                            std::function<QCoro::Task<>()> action);
    QCoro::Task<> sendCodeTo(QString number, PhoneChannel channel);
    QCoro::Task<> confirm(QString number, QString code);

    AppModel& m_model;
    QString m_nameDraft;
    QString m_emailDraft;
    QString m_phoneDraft;
    QString m_codeDraft;
    std::optional<Field> m_waitingForStepUp;

    Q_OBJECT_BINDABLE_PROPERTY(ProfileScreen, QString, m_storedName, &ProfileScreen::storedNameChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProfileScreen, QString, m_storedEmail, &ProfileScreen::storedEmailChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProfileScreen, QString, m_country, &ProfileScreen::countryChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProfileScreen, FormButtonShown, m_saveName, &ProfileScreen::saveNameChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProfileScreen, FormButtonShown, m_changeEmail,
                               &ProfileScreen::changeEmailChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProfileScreen, bool, m_countryEnabled, &ProfileScreen::countryEnabledChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProfileScreen, FormButtonShown, m_sendCode, &ProfileScreen::sendCodeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProfileScreen, FormButtonShown, m_confirmCode,
                               &ProfileScreen::confirmCodeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProfileScreen, PhoneChannel, m_channel, &ProfileScreen::channelChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProfileScreen, std::optional<QString>, m_codeSentTo,
                               &ProfileScreen::codeSentToChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProfileScreen, std::optional<PhoneOnFile>, m_phoneOnFile,
                               &ProfileScreen::phoneOnFileChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProfileScreen, std::optional<Field>, m_saving, &ProfileScreen::savingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ProfileScreen, std::optional<ActionMessage>, m_message,
                               &ProfileScreen::messageChanged)
};

} // namespace corvane
