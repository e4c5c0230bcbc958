#pragma once

#include "Views/Common/AccountComponents.h"

#include "Screens/Account/ProfileScreen.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QHBoxLayout;

namespace corvane {

class AppModel;
class CorvaneVPNButton;
class InputBox;
class Sheet;
class StatusPill;

// The editor of the person's own profile: name, sign-in address, billing country and the phone
// number, confirmed with a code sent by SMS or WhatsApp. Its widgets are made once and show what its
// screen says; what the person types stays in the fields, which follow what is stored only until the
// person types into them. The step-up sheet opens over it when the service asks.
class ProfileForm : public QWidget {
    Q_OBJECT
public:
    using Field = ProfileScreen::Field;

    explicit ProfileForm(AppModel& model, QWidget* parent = nullptr);

    ProfileScreen* screen() const { return m_screen; }
    std::optional<Field> saving() const { return m_screen->saving(); }
    std::optional<ActionMessage> message() const { return m_screen->message(); }
    std::optional<QString> codeSentTo() const { return m_screen->codeSentTo(); }
    Sheet* stepUpSheet() const { return m_stepUpSheet; }

    static constexpr int kSpacing = 16;
    static constexpr qreal kRadius = 12;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* profileCard();
    QWidget* phoneCard();
    void followScreen();
    void load();
    // Writes a stored value that changed into its field, unless the person typed over the one shown.
    static void follow(InputBox* box, std::optional<QString>& shown, const QString& stored);
    void fillCountries();
    void showChannel(PhoneChannel channel);
    void showCodeSent(const std::optional<QString>& number);
    void showPhoneOnFile(const std::optional<PhoneOnFile>& phone);
    void askToConfirm();

    AppModel& m_model;
    ProfileScreen* m_screen;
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
    QWidget* m_phoneStatus = nullptr;
    Text* m_phoneNumber = nullptr;
    StatusPill* m_phonePill = nullptr;
    ActionMessageText* m_messageText;
    Sheet* m_stepUpSheet;

    // The stored name, address and country the fields and the picker were last given.
    std::optional<QString> m_shownName;
    std::optional<QString> m_shownEmail;
    std::optional<QString> m_shownCountry;
};

} // namespace corvane
