#include "Views/Account/ProfileForm.h"

#include "Kit/Sheet/PageSheet.h"
#include "Screens/SignIn/SignInDecisions.h"
#include "Views/Account/ProfileFormRules.h"
#include "Views/Common/ModelValues.h"
#include "Views/StepUp/StepUpView.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Look/LookType.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/PageReads.h"
#include "Links/Links.h"
#include "Model/AppModel.h"
#include "Security/TypedText.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace corvane {

namespace P = Corvane::Palette;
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

} // namespace

ProfileForm::ProfileForm(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_messageText(new ActionMessageText),
      m_stepUpSheet(new PageSheet(this)) {
    setObjectName(QStringLiteral("profile-form"));
    QVBoxLayout* column = Stack::vertical(this, kSpacing);
    column->addWidget(profileCard());
    column->addWidget(phoneCard());
    column->addWidget(m_messageText);
    column->addStretch(1);
    connect(m_stepUpSheet, &PageSheet::closed, this, &ProfileForm::refresh);
    m_reads = new PageReads(this, [this] { refresh(); });
    m_reads->refreshNow();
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

    connect(m_save, &CorvaneVPNButton::clicked, this, &ProfileForm::saveName);
    connect(m_name->lineEdit(), &QLineEdit::returnPressed, this, &ProfileForm::saveName);
    connect(m_name->lineEdit(), &QLineEdit::textChanged, this, &ProfileForm::refresh);
    connect(m_change, &CorvaneVPNButton::clicked, this, &ProfileForm::changeEmail);
    connect(m_email->lineEdit(), &QLineEdit::returnPressed, this, &ProfileForm::changeEmail);
    connect(m_email->lineEdit(), &QLineEdit::textChanged, this, &ProfileForm::refresh);
    connect(m_country, &QComboBox::activated, this,
            [this](int index) { setCountry(m_country->itemData(index).toString()); });
    return new Card(16, kRadius, content);
}

QWidget* ProfileForm::phoneCard() {
    auto* content = new QWidget;
    QVBoxLayout* column = Stack::vertical(content, 12);
    m_phoneHeader = Stack::row(10);
    m_phoneHeader->addWidget(label(QStringLiteral("Phone number")));
    Stack::addFlexibleSpace(m_phoneHeader, 0);
    column->addLayout(m_phoneHeader);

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

    connect(m_phone->lineEdit(), &QLineEdit::textChanged, this, &ProfileForm::refresh);
    connect(m_phone->lineEdit(), &QLineEdit::returnPressed, this, &ProfileForm::sendCode);
    connect(m_send, &CorvaneVPNButton::clicked, this, &ProfileForm::sendCode);
    connect(m_sms, &CorvaneVPNButton::clicked, this, [this] {
        m_channel = PhoneChannel::sms;
        refresh();
    });
    connect(m_whatsapp, &CorvaneVPNButton::clicked, this, [this] {
        m_channel = PhoneChannel::whatsapp;
        refresh();
    });
    // Only the first six digits stay, whatever is typed or pasted.
    connect(m_code->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString kept = SignInDecisions::cleanedCode(typed);
        if (kept != typed)
            m_code->lineEdit()->setText(kept);
        refresh();
    });
    connect(m_code->lineEdit(), &QLineEdit::returnPressed, this, &ProfileForm::confirmCode);
    connect(m_confirm, &CorvaneVPNButton::clicked, this, &ProfileForm::confirmCode);
    connect(another, &CorvaneVPNButton::clicked, this, &ProfileForm::useAnotherNumber);
    return new Card(16, kRadius, content);
}

void ProfileForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    load();
    refresh();
}

// Coming on screen shows what is stored, whatever was typed before.
void ProfileForm::load() {
    const std::optional<User>& user = (*m_reads)(m_model, AppValues::user);
    if (!user || m_saving)
        return;
    m_shownName = user->name;
    m_shownEmail = user->email;
    m_name->lineEdit()->setText(user->name);
    m_email->lineEdit()->setText(user->email);
}

void ProfileForm::follow(InputBox* box, std::optional<QString>& shown, const QString& stored) {
    if (shown == stored)
        return;
    const bool typedOver = shown && box->lineEdit()->text() != *shown;
    shown = stored;
    if (!typedOver)
        box->lineEdit()->setText(stored);
}

void ProfileForm::fillCountries() {
    const std::optional<User>& user = (*m_reads)(m_model, AppValues::user);
    const QString current = user ? user->country.value_or(QString()) : QString();
    m_shownCountry = current;
    m_country->blockSignals(true);
    m_country->clear();
    if (current.isEmpty())
        m_country->addItem(QStringLiteral("Not set"), QString());
    for (const R::Country& country : R::countries())
        m_country->addItem(country.name, country.code);
    m_country->setCurrentIndex(std::max(0, m_country->findData(current)));
    m_country->blockSignals(false);
}

void ProfileForm::refresh() {
    const std::optional<User>& user = (*m_reads)(m_model, AppValues::user);
    if (user) {
        follow(m_name, m_shownName, user->name);
        follow(m_email, m_shownEmail, user->email);
    }
    if (m_shownCountry != (user ? user->country.value_or(QString()) : QString()))
        fillCountries();
    const bool saving = m_saving.has_value();
    const auto caption = [this](Field field, const char* idle, const char* busy) {
        return QString::fromUtf8(m_saving == field ? busy : idle);
    };
    m_save->setText(caption(Field::name, "Save", "Saving…"));
    m_save->setEnabled(!saving && R::canSaveName(m_name->lineEdit()->text(), user));
    m_change->setText(caption(Field::email, "Change", "Saving…"));
    m_change->setEnabled(!saving && R::emailChanged(m_email->lineEdit()->text(), user) &&
                         R::emailLooksValid(m_email->lineEdit()->text()));
    m_country->setEnabled(m_saving != Field::country);
    m_send->setText(caption(Field::sendCode, "Send Code", "Sending…"));
    m_send->setEnabled(!saving && R::normalizedPhone(m_phone->lineEdit()->text()).has_value());
    m_confirm->setText(caption(Field::confirmPhone, "Confirm", "Confirming…"));
    m_confirm->setEnabled(!saving && m_code->lineEdit()->text().size() == 6);
    m_sms->setButtonStyle(
        {m_channel == PhoneChannel::sms ? Variant::secondary : Variant::ghost, kButtonHeight});
    m_whatsapp->setButtonStyle(
        {m_channel == PhoneChannel::whatsapp ? Variant::secondary : Variant::ghost, kButtonHeight});

    m_codeEntry->setVisible(m_codeSentTo.has_value());
    m_numberEntry->setVisible(!m_codeSentTo);
    if (m_codeSentTo)
        m_codeSentText->setText(QStringLiteral("Enter the 6-digit code sent to ") + *m_codeSentTo +
                                QStringLiteral("."));
    delete m_phoneStatus;
    m_phoneStatus = nullptr;
    if (user && user->phoneE164 && !m_codeSentTo) {
        m_phoneStatus = new QWidget;
        QHBoxLayout* row = Stack::horizontal(m_phoneStatus, 8);
        auto* number = new Text(*user->phoneE164, Look::number());
        number->setObjectName(QStringLiteral("phone-on-file"));
        row->addWidget(number);
        const bool confirmed = user->phoneVerifiedAt.has_value();
        auto* pill = new StatusPill(confirmed ? QStringLiteral("Confirmed") : QStringLiteral("Not confirmed"),
                                    confirmed ? StatusPill::Tone::green : StatusPill::Tone::amber, true);
        pill->setObjectName(QStringLiteral("phone-status"));
        row->addWidget(pill);
        m_phoneHeader->addWidget(m_phoneStatus);
    }
    m_messageText->setMessage(m_message);
}

void ProfileForm::saveName() {
    if (m_saving || !R::canSaveName(m_name->lineEdit()->text(), m_model.user()))
        return;
    const QString name = trimmedSpacesAndTabs(m_name->lineEdit()->text());
    run(Field::name, QStringLiteral("Name saved."),
        [this, name] { return m_model.updateProfile(name, std::nullopt, std::nullopt); });
}

void ProfileForm::changeEmail() {
    const QString typed = m_email->lineEdit()->text();
    if (m_saving || !R::emailChanged(typed, m_model.user()) || !R::emailLooksValid(typed))
        return;
    const QString address = trimmedSpacesAndTabs(typed);
    run(Field::email, QStringLiteral("Check ") + address + QStringLiteral(" to confirm the change."),
        [this, address] { return m_model.updateProfile(std::nullopt, std::nullopt, address); });
}

void ProfileForm::setCountry(const QString& code) {
    const std::optional<QString> current = m_model.user() ? m_model.user()->country : std::nullopt;
    if (code.isEmpty() || code == current || m_saving)
        return;
    run(Field::country, QStringLiteral("Country saved."),
        [this, code] { return m_model.updateProfile(std::nullopt, code, std::nullopt); });
}

void ProfileForm::sendCode() {
    const std::optional<QString> number = R::normalizedPhone(m_phone->lineEdit()->text());
    if (m_saving || !number)
        return;
    const PhoneChannel channel = m_channel;
    run(Field::sendCode, std::nullopt,
        [this, number = *number, channel] { return sendCodeTo(number, channel); });
}

QCoro::Task<> ProfileForm::sendCodeTo(QString number, PhoneChannel channel) {
    QCoro::Task<> sending = m_model.sendPhoneCode(number, channel);
    co_await guarded(this, std::move(sending));
    m_codeSentTo = number;
}

void ProfileForm::confirmCode() {
    const QString code = m_code->lineEdit()->text();
    if (m_saving || !m_codeSentTo || code.size() != 6)
        return;
    run(Field::confirmPhone, QStringLiteral("Phone number confirmed."),
        [this, number = *m_codeSentTo, code] { return confirm(number, code); });
}

QCoro::Task<> ProfileForm::confirm(QString number, QString code) {
    QCoro::Task<> confirming = m_model.confirmPhone(std::move(number), std::move(code));
    co_await guarded(this, std::move(confirming));
    m_codeSentTo.reset();
    m_code->lineEdit()->clear();
    m_phone->lineEdit()->clear();
}

void ProfileForm::useAnotherNumber() {
    m_codeSentTo.reset();
    m_code->lineEdit()->clear();
    refresh();
}

void ProfileForm::retry(Field field) {
    if (field == Field::email)
        changeEmail();
    else if (field == Field::sendCode)
        sendCode();
}

void ProfileForm::run(Field field, std::optional<QString> success, std::function<QCoro::Task<>()> action) {
    m_saving = field;
    m_message.reset();
    refresh();
    launch(runAction(field, std::move(success), std::move(action)), this);
}

QCoro::Task<> ProfileForm::runAction(Field field, std::optional<QString> success,
                                     std::function<QCoro::Task<>()> action) {
    const QPointer<ProfileForm> self(this);
    QCoro::Task<std::optional<std::exception_ptr>> working = outcomeOf(std::move(action));
    const std::optional<std::exception_ptr> outcome = co_await guarded(this, std::move(working));
    if (!outcome)
        co_return;
    const std::exception_ptr error = *outcome;
    m_saving.reset();
    if (!error) {
        if (success)
            m_message = ActionMessage{*success, false};
    } else if (const R::Failure failed = R::failure(error); failed.stepUp) {
        m_stepUpSheet->present(new StepUpView(m_model, [self, field] {
            if (self)
                self->retry(field);
        }));
    } else {
        m_message = ActionMessage{failed.text, true};
    }
    // The picker reads the stored country again, so a failed save shows what is stored.
    fillCountries();
    refresh();
}

} // namespace corvane
