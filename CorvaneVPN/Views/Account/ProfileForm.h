#pragma once

#include "Views/Common/AccountComponents.h"

#include "Models/SignIn/CodeSent.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLineEdit;

namespace corvane {

class AppModel;
class CorvaneVPNButton;
class InputBox;
class PageReads;
class PageSheet;

// The editor of the person's own profile: name, sign-in address, billing country and the phone
// number, confirmed with a code sent by SMS or WhatsApp. Every change goes through one runner that
// shows the result line and turns the service's demand to confirm it's you into the step-up sheet;
// an address change or a code sending is then tried again. The fields follow what is stored until
// the person types into them.
class ProfileForm : public QWidget {
    Q_OBJECT
public:
    enum class Field { name, email, country, sendCode, confirmPhone };

    explicit ProfileForm(AppModel& model, QWidget* parent = nullptr);

    std::optional<Field> saving() const { return m_saving; }
    const std::optional<ActionMessage>& message() const { return m_message; }
    const std::optional<QString>& codeSentTo() const { return m_codeSentTo; }
    PageSheet* stepUpSheet() const { return m_stepUpSheet; }

    void saveName();
    void changeEmail();
    void setCountry(const QString& code);
    void sendCode();
    void confirmCode();
    void useAnotherNumber();

    static constexpr int kSpacing = 16;
    static constexpr qreal kRadius = 12;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* profileCard();
    QWidget* phoneCard();
    void load();
    void refresh();
    // Writes a stored value that changed into its field, unless the person typed over the one shown.
    static void follow(InputBox* box, std::optional<QString>& shown, const QString& stored);
    void fillCountries();
    void retry(Field field);
    void run(Field field, std::optional<QString> success, std::function<QCoro::Task<>()> action);
    QCoro::Task<> runAction(Field field, std::optional<QString> success,
                            std::function<QCoro::Task<>()> action);
    QCoro::Task<> sendCodeTo(QString number, PhoneChannel channel);
    QCoro::Task<> confirm(QString number, QString code);

    AppModel& m_model;
    InputBox* m_name = nullptr;
    InputBox* m_email = nullptr;
    InputBox* m_phone = nullptr;
    InputBox* m_code = nullptr;
    QComboBox* m_country = nullptr;
    CorvaneVPNButton* m_save = nullptr;
    CorvaneVPNButton* m_change = nullptr;
    CorvaneVPNButton* m_send = nullptr;
    CorvaneVPNButton* m_confirm = nullptr;
    CorvaneVPNButton* m_sms = nullptr;
    CorvaneVPNButton* m_whatsapp = nullptr;
    QWidget* m_numberEntry = nullptr;
    QWidget* m_codeEntry = nullptr;
    Text* m_codeSentText = nullptr;
    QHBoxLayout* m_phoneHeader = nullptr;
    QWidget* m_phoneStatus = nullptr;
    ActionMessageText* m_messageText;
    PageSheet* m_stepUpSheet;
    PageReads* m_reads;

    PhoneChannel m_channel = PhoneChannel::sms;
    std::optional<QString> m_codeSentTo;
    std::optional<Field> m_saving;
    std::optional<ActionMessage> m_message;
    // The stored name, address and country the fields and the picker were last given.
    std::optional<QString> m_shownName;
    std::optional<QString> m_shownEmail;
    std::optional<QString> m_shownCountry;
};

} // namespace corvane
