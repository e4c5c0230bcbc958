/*
 * Builds the profile and phone cards and connects them to a ProfileScreen, which holds the drafts,
 * the stored values and the actions. Text typed in a field goes to the screen as a draft, and a
 * button or the Return key then calls an action that works from that draft. In the other
 * direction, followScreen binds the screen's signals to the widgets, which is why it runs after
 * both cards are built. The name and email fields also remember the stored value last shown, so
 * that a change arriving from the screen does not overwrite what someone is typing.
 */
#include "Views/Account/ProfileForm.h"

#include "Kit/Sheet/Sheet.h"
#include "Screens/Account/ProfileFormRules.h"
#include "Screens/SignIn/SignInDecisions.h"
#include "Views/Common/StatusTones.h"
#include "Views/StepUp/StepUpView.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/Shows.h"
#include "Links/Links.h"
#include "Model/AppModel.h"
#include "Type/CorvaneType.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace corvane {

namespace R = ProfileFormRules;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

constexpr int kButtonHeight = 40;

Text* label(const QString& text) {
    return new Text(text, CorvaneType::formLabel());
}

Text* hint(const QString& text) {
    return new Text(text, CorvaneType::caption().wrapping());
}

CorvaneVPNButton* button(const char* name, const QString& text, Variant variant) {
    return new CorvaneVPNButton(QString::fromLatin1(name), text, {variant, kButtonHeight});
}

// Shared by the four action buttons, so their labels and enabled states are decided by the screen
// alone.
void showButton(CorvaneVPNButton* button, const FormButtonShown& shown) {
    button->setText(shown.text);
    button->setEnabled(shown.enabled);
}

} // namespace

ProfileForm::ProfileForm(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_screen(new ProfileScreen(model, this)),
      m_messageText(new ActionMessageText), m_stepUpSheet(new Sheet(this)) {
    setObjectName(QStringLiteral("profile-form"));
    QVBoxLayout* column = Stack::vertical(this, kSpacing);
    column->addWidget(profileCard());
    column->addWidget(phoneCard());
    column->addWidget(m_messageText);
    column->addStretch(1);
    // Must come after the cards: the bindings dereference the fields, buttons and labels that
    // those methods create.
    followScreen();
}

QWidget* ProfileForm::profileCard() {
    auto* content = new QWidget;
    QVBoxLayout* column = Stack::vertical(content, 18);

    auto* nameBlock = new QWidget;
    QVBoxLayout* name = Stack::vertical(nameBlock, 8);
    name->addWidget(label(QStringLiteral("Name")));
    QHBoxLayout* nameRow = Stack::row(10);
    m_name = new InputBox(QStringLiteral("profile-name"), QStringLiteral("Your name"));
    m_save = button("save-name", QStringLiteral("Save"), Variant::outline);
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_save);
    name->addLayout(nameRow);
    column->addWidget(nameBlock);
    column->addWidget(new RowDivider);

    auto* emailBlock = new QWidget;
    QVBoxLayout* email = Stack::vertical(emailBlock, 8);
    email->addWidget(label(QStringLiteral("Email")));
    QHBoxLayout* emailRow = Stack::row(10);
    m_email = new InputBox(QStringLiteral("profile-email"), QStringLiteral("you@example.com"));
    m_change = button("change-email", QStringLiteral("Change"), Variant::outline);
    emailRow->addWidget(m_email, 1);
    emailRow->addWidget(m_change);
    email->addLayout(emailRow);
    email->addWidget(
        hint(QStringLiteral("You sign in with this address. Changing it asks you to confirm it's you, "
                            "and your old address is told.")));
    column->addWidget(emailBlock);
    column->addWidget(new RowDivider);

    auto* countryBlock = new QWidget;
    QVBoxLayout* country = Stack::vertical(countryBlock, 8);
    QHBoxLayout* countryRow = Stack::row(10);
    countryRow->addWidget(label(QStringLiteral("Billing country")));
    // Pushes the picker to the far end of the row, away from its label.
    Stack::addFlexibleSpace(countryRow, 0);
    m_country = new QComboBox;
    m_country->setObjectName(QStringLiteral("billing-country"));
    m_country->setAccessibleName(QStringLiteral("Billing country"));
    m_country->setMaximumWidth(240);
    // Sized from a length rather than from every country's name, which costs milliseconds to measure:
    // either way the box is wider than its 240-point cap, so it is drawn at the cap.
    m_country->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_country->setMinimumContentsLength(24);
    applyControlLook(m_country);
    countryRow->addWidget(m_country);
    country->addLayout(countryRow);
    country->addWidget(hint(QStringLiteral("Sets the currency and tax on payments made on ") +
                            Links::website().host() + QStringLiteral(".")));
    column->addWidget(countryBlock);

    // The button and the Return key call the same slot, which takes no text: it relies on the
    // draft passed on by textChanged. The email field below works the same way.
    connect(m_save, &CorvaneVPNButton::clicked, m_screen, &ProfileScreen::saveName);
    connect(m_name->lineEdit(), &QLineEdit::returnPressed, m_screen, &ProfileScreen::saveName);
    // Unlike textEdited, textChanged also fires when code sets the text, so the draft follows the
    // field when load() or follow() fills it.
    connect(m_name->lineEdit(), &QLineEdit::textChanged, m_screen, &ProfileScreen::setNameDraft);
    connect(m_change, &CorvaneVPNButton::clicked, m_screen, &ProfileScreen::changeEmail);
    connect(m_email->lineEdit(), &QLineEdit::returnPressed, m_screen, &ProfileScreen::changeEmail);
    connect(m_email->lineEdit(), &QLineEdit::textChanged, m_screen, &ProfileScreen::setEmailDraft);
    // Only a choice made by the user emits activated, so refilling the list in fillCountries
    // cannot save a country. The item's data carries the code; its text is just the name on
    // display.
    connect(m_country, &QComboBox::activated, this,
            [this](int index) { m_screen->setCountry(m_country->itemData(index).toString()); });
    return new Card(16, kRadius, content);
}

QWidget* ProfileForm::phoneCard() {
    auto* content = new QWidget;
    QVBoxLayout* column = Stack::vertical(content, 12);
    QHBoxLayout* phoneHeader = Stack::row(10);
    phoneHeader->addWidget(label(QStringLiteral("Phone number")));
    Stack::addFlexibleSpace(phoneHeader, 0);
    // Number and pill share one holder, so showPhoneOnFile can hide both with a single call.
    m_phoneStatus = new QWidget;
    QHBoxLayout* status = Stack::horizontal(m_phoneStatus, 8);
    m_phoneNumber = new Text(QString(), Look::number(), m_phoneStatus);
    m_phoneNumber->setObjectName(QStringLiteral("phone-on-file"));
    status->addWidget(m_phoneNumber);
    m_phonePill = new StatusPill(QString(), StatusPill::Tone::amber, true, m_phoneStatus);
    m_phonePill->setObjectName(QStringLiteral("phone-status"));
    status->addWidget(m_phonePill);
    phoneHeader->addWidget(m_phoneStatus);
    column->addLayout(phoneHeader);

    // The code entry and the number entry further down take turns in the same place on the card;
    // showCodeSent shows exactly one of them.
    m_codeEntry = new QWidget;
    QVBoxLayout* codeColumn = Stack::vertical(m_codeEntry, 12);
    m_codeSentText = new Text(QString(), CorvaneType::cardText().wrapping());
    codeColumn->addWidget(m_codeSentText);
    QHBoxLayout* codeRow = Stack::row(10);
    m_code = new InputBox(QStringLiteral("phone-code"), QStringLiteral("123456"));
    m_code->setMaximumWidth(160);
    m_confirm = button("confirm-phone", QStringLiteral("Confirm"), Variant::primary);
    auto* another = button("another-number", QStringLiteral("Use Another Number"), Variant::ghost);
    codeRow->addWidget(m_code);
    codeRow->addWidget(m_confirm);
    codeRow->addWidget(another);
    codeRow->addStretch(1);
    codeColumn->addLayout(codeRow);
    column->addWidget(m_codeEntry);

    m_numberEntry = new QWidget;
    QHBoxLayout* numberRow = Stack::horizontal(m_numberEntry, 10);
    m_phone = new InputBox(QStringLiteral("phone-number"), QStringLiteral("+44 7700 900123"));
    // The two channel buttons act as a pair of options. They start with SMS looking selected, and
    // showChannel restyles both when the channel changes.
    m_sms = button("channel-sms", QStringLiteral("SMS"), Variant::secondary);
    m_whatsapp = button("channel-whatsapp", QStringLiteral("WhatsApp"), Variant::ghost);
    m_send = button("send-code", QStringLiteral("Send Code"), Variant::outline);
    numberRow->addWidget(m_phone, 1);
    numberRow->addWidget(m_sms);
    numberRow->addWidget(m_whatsapp);
    numberRow->addWidget(m_send);
    column->addWidget(m_numberEntry);
    column->addWidget(
        hint(QStringLiteral("Used to confirm free trials and for renewal reminders if you turn them on. "
                            "Include your country code.")));

    connect(m_phone->lineEdit(), &QLineEdit::textChanged, m_screen, &ProfileScreen::setPhoneDraft);
    connect(m_phone->lineEdit(), &QLineEdit::returnPressed, m_screen, &ProfileScreen::sendCode);
    connect(m_send, &CorvaneVPNButton::clicked, m_screen, &ProfileScreen::sendCode);
    connect(m_sms, &CorvaneVPNButton::clicked, m_screen, [this] { m_screen->setChannel(PhoneChannel::sms); });
    connect(m_whatsapp, &CorvaneVPNButton::clicked, m_screen,
            [this] { m_screen->setChannel(PhoneChannel::whatsapp); });
    // Only the first six digits stay, whatever is typed or pasted.
    connect(m_code->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString kept = SignInDecisions::cleanedCode(typed);
        if (kept != typed)
            m_code->lineEdit()->setText(kept);
    });
    connect(m_code->lineEdit(), &QLineEdit::textChanged, m_screen, &ProfileScreen::setCodeDraft);
    connect(m_code->lineEdit(), &QLineEdit::returnPressed, m_screen, &ProfileScreen::confirmCode);
    connect(m_confirm, &CorvaneVPNButton::clicked, m_screen, &ProfileScreen::confirmCode);
    connect(another, &CorvaneVPNButton::clicked, m_screen, &ProfileScreen::useAnotherNumber);
    return new Card(16, kRadius, content);
}

void ProfileForm::followScreen() {
    // Name and email go through follow() instead of being set directly, because unsaved typing has
    // to survive a change of the stored value.
    shows(this, m_screen, &ProfileScreen::storedNameChanged, &ProfileScreen::storedName,
          [](ProfileForm* form, const QString& stored) { follow(form->m_name, form->m_shownName, stored); });
    shows(
        this, m_screen, &ProfileScreen::storedEmailChanged, &ProfileScreen::storedEmail,
        [](ProfileForm* form, const QString& stored) { follow(form->m_email, form->m_shownEmail, stored); });
    // The list is rebuilt as a whole on a change, since the "Not set" entry comes and goes with
    // the stored country.
    connect(m_screen, &ProfileScreen::countryChanged, this, &ProfileForm::fillCountries);
    // The picker shows what is stored again once an action ends, so a failed save shows what is stored.
    connect(m_screen, &ProfileScreen::savingChanged, this, [this] {
        // While a save runs, the picker is left showing the user's choice; it is refilled only
        // once saving is over.
        if (!m_screen->saving())
            fillCountries();
    });
    // Fills the list for the first time, as the connections above act only on later signals.
    fillCountries();
    shows(m_save, m_screen, &ProfileScreen::saveNameChanged, &ProfileScreen::saveNameButton, showButton);
    shows(m_change, m_screen, &ProfileScreen::changeEmailChanged, &ProfileScreen::changeEmailButton,
          showButton);
    shows(m_send, m_screen, &ProfileScreen::sendCodeChanged, &ProfileScreen::sendCodeButton, showButton);
    shows(m_confirm, m_screen, &ProfileScreen::confirmCodeChanged, &ProfileScreen::confirmCodeButton,
          showButton);
    shows(m_country, m_screen, &ProfileScreen::countryEnabledChanged, &ProfileScreen::countryEnabled,
          &QWidget::setEnabled);
    shows(this, m_screen, &ProfileScreen::channelChanged, &ProfileScreen::channel, &ProfileForm::showChannel);
    shows(this, m_screen, &ProfileScreen::codeSentToChanged, &ProfileScreen::codeSentTo,
          &ProfileForm::showCodeSent);
    shows(this, m_screen, &ProfileScreen::phoneOnFileChanged, &ProfileScreen::phoneOnFile,
          &ProfileForm::showPhoneOnFile);
    shows(m_messageText, m_screen, &ProfileScreen::messageChanged, &ProfileScreen::message,
          &ActionMessageText::setMessage);
    // Clearing the field emits textChanged, so the screen's phone draft is emptied along with it.
    connect(m_screen, &ProfileScreen::phoneConfirmed, m_phone->lineEdit(), &QLineEdit::clear);
    connect(m_screen, &ProfileScreen::stepUpRequested, this, &ProfileForm::askToConfirm);
}

void ProfileForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs at each show and not just the first, so going away and coming back drops unsaved text
    // in the name and email fields.
    load();
}

// Coming on screen shows what is stored, whatever was typed before.
void ProfileForm::load() {
    // Signed out, nothing is stored; during a save the fields hold what is being saved.
    if (m_screen->storedEmail().isEmpty() || m_screen->saving())
        return;
    // The remembered values are set together with the fields. Afterwards each field equals its
    // remembered value, so follow() counts it as untouched and lets the next stored change
    // through.
    m_shownName = m_screen->storedName();
    m_shownEmail = m_screen->storedEmail();
    m_name->lineEdit()->setText(*m_shownName);
    m_email->lineEdit()->setText(*m_shownEmail);
}

// Brings a field up to a new stored value unless the user has typed over the old one. The caller's
// remembered value is passed by reference and updated in both cases.
void ProfileForm::follow(InputBox* box, std::optional<QString>& shown, const QString& stored) {
    // An empty optional equals no string, not even an empty one, so the first call always goes on.
    if (shown == stored)
        return;
    // Typed over means the text differs from the value last shown. With "Ann" shown and "Anna" in
    // the box, a stored "Bea" leaves "Anna" in place; with "Ann" still in the box, it becomes
    // "Bea". Before anything was shown, the field counts as untouched.
    const bool typedOver = shown && box->lineEdit()->text() != *shown;
    // Updated even when the text is kept. After "Anna" is saved and comes back as the stored
    // value, box and remembered value agree again, and the field follows later changes.
    shown = stored;
    if (!typedOver)
        box->lineEdit()->setText(stored);
}

void ProfileForm::fillCountries() {
    const QString current = m_screen->country();
    m_shownCountry = current;
    // Clearing and adding items would emit currentIndexChanged for a half-filled list. Signals
    // must be let through again at the end, so nothing in between may return early.
    m_country->blockSignals(true);
    m_country->clear();
    // Offered only while no country is stored; once there is one, the next refill leaves this
    // entry out.
    if (current.isEmpty())
        m_country->addItem(QStringLiteral("Not set"), QString());
    for (const R::Country& country : R::countries())
        m_country->addItem(country.name, country.code);
    // A lookup without a match gives -1, which would leave the box with no selection; the lower
    // bound of 0 picks the first row instead. With no country stored, that row is "Not set".
    m_country->setCurrentIndex(std::max(0, m_country->findData(current)));
    m_country->blockSignals(false);
}

// Both buttons are restyled each time, so the one that lost the selection goes back to ghost as
// the other turns secondary.
void ProfileForm::showChannel(PhoneChannel channel) {
    m_sms->setButtonStyle(
        {channel == PhoneChannel::sms ? Variant::secondary : Variant::ghost, kButtonHeight});
    m_whatsapp->setButtonStyle(
        {channel == PhoneChannel::whatsapp ? Variant::secondary : Variant::ghost, kButtonHeight});
}

// A code waiting for its number shows its field; without one the number's field is back, the code
// gone.
void ProfileForm::showCodeSent(const std::optional<QString>& number) {
    // Both visibilities come from the same optional, so the two entries are never both shown or
    // both hidden by this method.
    m_codeEntry->setVisible(number.has_value());
    m_numberEntry->setVisible(!number);
    if (number)
        m_codeSentText->setText(QStringLiteral("Enter the 6-digit code sent to ") + *number +
                                QStringLiteral("."));
    else
        m_code->lineEdit()->clear();
}

void ProfileForm::showPhoneOnFile(const std::optional<PhoneOnFile>& phone) {
    // Without a number on file the holder is hidden and the old texts stay in it unseen; they are
    // replaced before they matter again, as a new value sets both.
    m_phoneStatus->setVisible(phone.has_value());
    if (!phone)
        return;
    m_phoneNumber->setText(phone->number);
    m_phonePill->setContent(phone->status, pillTone(phone->tone));
}

void ProfileForm::askToConfirm() {
    // The view reports back through a callback that may come after the screen is gone, so it holds
    // a guarded pointer that is null by then. When the screen is still there, resume() lets it
    // carry on with what it had asked the step-up for.
    m_stepUpSheet->openWith(new StepUpView(m_model, [screen = QPointer<ProfileScreen>(m_screen)] {
        if (screen)
            screen->resume();
    }));
}

} // namespace corvane
