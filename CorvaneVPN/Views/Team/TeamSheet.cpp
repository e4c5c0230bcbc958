#include "Views/Team/TeamSheet.h"
#include "Views/Sheets/WindowSheets.h"

#include "Kit/Sheet/Sheet.h"
#include "Views/Common/AccountComponents.h"
#include "Views/StepUp/StepUpView.h"
#include "Views/Team/MemberRow.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Color/Palette.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Page/Headers.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Sheet/Confirm.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"
#include "Screens/Team/TeamScreen.h"
#include "Type/TextStyles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>

namespace corvane {

namespace P = Corvane::Palette;
using Variant = CorvaneVPNButtonStyle::Variant;

TeamSheet::TeamSheet(AppModel& model, BillingModel& billing, Team team, QWidget* parent)
    : SheetFrame(team.name, TeamSheetText::subtitle(team, std::nullopt), kSize.width(), kSize.height(),
                 parent),
      m_model(model), m_screen(new TeamScreen(model, billing, std::move(team), this)),
      m_stepUpSheet(new Sheet(this)) {
    setObjectName(QStringLiteral("team-sheet"));
    // Busy locks the parts that change the team, not the fields being typed in.
    SheetFrameStyle style = SheetFrameStyle::sections();
    style.busyLocksBody = false;
    setStyle(style);

    auto* content = new QWidget;
    QVBoxLayout* column = Stack::vertical(content, this->style().spacing);
    m_notice = new NoticeCard(StatusPill::Tone::green, QStringLiteral("checkmark.circle.fill"), std::nullopt,
                              QString());
    m_notice->setObjectName(QStringLiteral("team-notice"));
    column->addWidget(m_notice);
    m_addSeats = new PlainButton(QStringLiteral("add-seats"), QStringLiteral("Add Seats"));
    connect(m_addSeats, &PlainButton::clicked, m_screen, &TeamScreen::addSeats);
    m_seats = new NoticeCard(StatusPill::Tone::amber, QStringLiteral("person.2.fill"), QString(), QString(),
                             {m_addSeats});
    m_seats->setObjectName(QStringLiteral("seats-notice"));
    column->addWidget(m_seats);
    column->addWidget(inviteSection());
    column->addWidget(membersSection());
    column->addWidget(settingsSection());
    column->addWidget(exitRow());
    body()->addWidget(content);
    body()->addStretch(1);

    const TeamScreen* screen = m_screen;
    shows(this, screen, &TeamScreen::titleChanged, &TeamScreen::title, &SheetFrame::setTitle);
    shows(this, screen, &TeamScreen::subtitleChanged, &TeamScreen::subtitle,
          [](SheetFrame* frame, const QString& subtitle) { frame->setSubtitle(subtitle); });
    shows(this, screen, &TeamScreen::messageChanged, &TeamScreen::message, &SheetFrame::setMessage);
    shows(this, screen, &TeamScreen::busyChanged, &TeamScreen::busy, &SheetFrame::setBusy);
    shows(m_notice, screen, &TeamScreen::noticeChanged, &TeamScreen::notice,
          [](NoticeCard* card, const std::optional<QString>& notice) {
              card->setVisible(notice.has_value());
              card->message()->setText(notice.value_or(QString()));
          });
    shows(m_seats, screen, &TeamScreen::seatsChanged, &TeamScreen::seats,
          [this](NoticeCard* card, const std::optional<SeatsShown>& seats) {
              card->setVisible(seats.has_value());
              if (!seats)
                  return;
              card->title()->setText(seats->title);
              card->message()->setText(seats->message);
              m_addSeats->setVisible(seats->canBuy);
          });
    shows(m_invite, screen, &TeamScreen::canManageChanged, &TeamScreen::canManage, &QWidget::setVisible);
    shows(m_settings, screen, &TeamScreen::canManageChanged, &TeamScreen::canManage, &QWidget::setVisible);
    for (QWidget* locked :
         {static_cast<QWidget*>(m_membersCard), static_cast<QWidget*>(m_settingsCard), m_exit})
        shows(locked, screen, &TeamScreen::busyChanged, &TeamScreen::busy,
              [](QWidget* part, bool busy) { part->setEnabled(!busy); });
    showMembers();
    connect(screen, &TeamScreen::membersChanged, this, &TeamSheet::showMembers);
    shows(m_placeholder, screen, &TeamScreen::placeholderChanged, &TeamScreen::placeholder,
          [this](QWidget* holder, const QString& text) {
              holder->setVisible(!text.isEmpty());
              m_placeholderText->setText(text);
          });
    shows(m_name, screen, &TeamScreen::savedNameChanged, &TeamScreen::savedName, &QLineEdit::setText);
    shows(m_defaultLimit, screen, &TeamScreen::defaultLimitChoicesChanged, &TeamScreen::defaultLimitChoices,
          [](QComboBox* picker, const QList<qint64>& choices) {
              picker->clear();
              for (const qint64 limit : choices)
                  picker->addItem(QStringLiteral("%1 devices").arg(limit), limit);
          });
    shows(m_defaultLimit, screen, &TeamScreen::defaultLimitChanged, &TeamScreen::defaultLimit,
          [](QComboBox* picker, qint64 limit) { picker->setCurrentIndex(picker->findData(limit)); });
    for (auto changed : {&TeamScreen::busyChanged, &TeamScreen::savedNameChanged})
        connect(screen, changed, this, &TeamSheet::showTyping);
    showTyping();

    connect(screen, &TeamScreen::questionAsked, this, &TeamSheet::ask);
    connect(screen, &TeamScreen::stepUpRequested, this, &TeamSheet::openStepUp);
    connect(screen, &TeamScreen::checkoutRequested, this,
            [this](const CheckoutOrder& order) { windowSheets(this).setCurrent(MacSheet::checkout(order)); });
    connect(screen, &TeamScreen::invitationsSent, this, [this] {
        m_emails->clear();
        showTyping();
    });
    connect(screen, &TeamScreen::closeRequested, this, &SheetContent::dismiss);
}

void TeamSheet::showEvent(QShowEvent* event) {
    SheetFrame::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_screen->load();
}

// What typing allows, read from the fields as they are.
void TeamSheet::showTyping() {
    m_saveName->setVisible(m_screen->canRename(m_name->text()));
    m_inviteButton->setText(m_screen->busy() ? QStringLiteral("Inviting…") : QStringLiteral("Invite"));
    m_inviteButton->setEnabled(m_screen->canInvite(m_emails->text()));
}

QWidget* TeamSheet::inviteSection() {
    m_invite = new QWidget;
    QVBoxLayout* column = Stack::vertical(m_invite, 10);
    column->addWidget(new SectionHeader(QStringLiteral("Invite people"), std::nullopt));
    auto* content = new QWidget;
    QVBoxLayout* lines = Stack::vertical(content, 12);
    auto* emails =
        new InputBox(QStringLiteral("invite-emails"), QStringLiteral("Emails, separated by commas"));
    m_emails = emails->lineEdit();
    connect(m_emails, &QLineEdit::textEdited, this, &TeamSheet::showTyping);
    lines->addWidget(emails);
    QHBoxLayout* row = Stack::row(16);
    m_role = new QComboBox;
    m_role->setObjectName(QStringLiteral("invite-role"));
    m_role->setAccessibleName(QStringLiteral("Role"));
    m_role->setFixedWidth(180);
    applyControlLook(m_role);
    m_role->addItem(QStringLiteral("Member"), int(Team::Role::member));
    m_role->addItem(QStringLiteral("Admin"), int(Team::Role::admin));
    row->addWidget(m_role);
    m_limit = new QSpinBox;
    m_limit->setObjectName(QStringLiteral("invite-limit"));
    m_limit->setRange(1, 20);
    applyControlLook(m_limit);
    m_limit->setSuffix(QStringLiteral(" devices each"));
    m_limit->setValue(3);
    row->addWidget(m_limit);
    row->addStretch(1);
    m_inviteButton =
        new CorvaneVPNButton(QStringLiteral("invite"), QStringLiteral("Invite"), {Variant::cta, 32});
    connect(m_inviteButton, &CorvaneVPNButton::clicked, this, [this] {
        m_screen->invite(m_emails->text(), Team::Role(m_role->currentData().toInt()), m_limit->value());
    });
    row->addWidget(m_inviteButton);
    lines->addLayout(row);
    column->addWidget(new Card(16, 12, content));
    return m_invite;
}

QWidget* TeamSheet::membersSection() {
    auto* section = new QWidget;
    QVBoxLayout* column = Stack::vertical(section, 10);
    column->addWidget(new SectionHeader(QStringLiteral("Members"), std::nullopt));
    auto* rows = new QWidget;
    // The rows go in the card's own layout, before the placeholder.
    QVBoxLayout* list = Stack::vertical(rows, 0);
    m_memberRows = KeyedRows<MemberRow>(list);
    m_placeholder = new QWidget;
    m_placeholderText = new Text(QString(), CorvaneType::rowDetail());
    Stack::vertical(m_placeholder, 0, Stack::Insets::all(16))->addWidget(m_placeholderText);
    list->addWidget(m_placeholder);
    m_membersCard = new Card(0, 12, rows);
    column->addWidget(m_membersCard);
    return section;
}

// A row per member, kept while the member stays; the rows follow the service's order.
void TeamSheet::showMembers() {
    m_memberRows.assign(
        m_screen->members(), [](const MemberShown& member) { return member.details.member.id; },
        [this](const MemberShown& member) { return new MemberRow(*m_screen, member.details.member.id); },
        [](MemberRow* row, const MemberShown& member, int index) { row->showItem(member, index == 0); });
}

QWidget* TeamSheet::settingsSection() {
    m_settings = new QWidget;
    QVBoxLayout* column = Stack::vertical(m_settings, 10);
    column->addWidget(new SectionHeader(QStringLiteral("Settings"), std::nullopt));
    auto* nameValue = new QWidget;
    QHBoxLayout* nameRow = Stack::horizontal(nameValue, 8);
    auto* name = new InputBox(QStringLiteral("team-name"), QStringLiteral("Team name"));
    name->setFixedWidth(220);
    m_name = name->lineEdit();
    connect(m_name, &QLineEdit::textEdited, this, &TeamSheet::showTyping);
    nameRow->addWidget(name);
    m_saveName = new PlainButton(QStringLiteral("save-name"), QStringLiteral("Save"));
    CorvaneType::fieldAction().colored(Look::blueText).apply(m_saveName);
    connect(m_saveName, &PlainButton::clicked, this, [this] { m_screen->rename(m_name->text()); });
    nameRow->addWidget(m_saveName);
    m_defaultLimit = new QComboBox;
    m_defaultLimit->setObjectName(QStringLiteral("default-limit"));
    m_defaultLimit->setAccessibleName(QStringLiteral("Devices"));
    m_defaultLimit->setFixedWidth(140);
    applyControlLook(m_defaultLimit);
    connect(m_defaultLimit, &QComboBox::activated, this,
            [this](int index) { m_screen->setDefaultLimit(m_defaultLimit->itemData(index).toLongLong()); });
    auto* rows = new QWidget;
    QVBoxLayout* list = Stack::vertical(rows, 0);
    list->addWidget(new InfoRow(QStringLiteral("Name"), P::mutedForeground, nameValue));
    list->addWidget(new InfoRow(QStringLiteral("New members get"), P::mutedForeground, m_defaultLimit));
    m_settingsCard = new Card(0, 12, rows);
    column->addWidget(m_settingsCard);
    return m_settings;
}

QWidget* TeamSheet::exitRow() {
    m_exit = new QWidget;
    QHBoxLayout* layout = Stack::horizontal(m_exit, 8);
    const bool owner = m_screen->isOwner();
    auto* button = new CorvaneVPNButton(owner ? QStringLiteral("delete-team") : QStringLiteral("leave-team"),
                                        owner ? QStringLiteral("Delete Team") : QStringLiteral("Leave Team"),
                                        {Variant::destructive, 34});
    connect(button, &CorvaneVPNButton::clicked, m_screen, &TeamScreen::askToLeave);
    layout->addWidget(button);
    layout->addStretch(1);
    return m_exit;
}

void TeamSheet::ask(const TeamQuestion& question) {
    ConfirmSheet* sheet =
        corvane::confirm(this, {.title = question.title,
                                .message = question.message,
                                .choices = {{QStringLiteral("confirm"), question.button, true,
                                             [screen = QPointer<TeamScreen>(m_screen), question] {
                                                 if (screen)
                                                     screen->confirm(question);
                                             }}},
                                .defaultChoice = -1});
    sheet->setObjectName(question.name);
}

void TeamSheet::openStepUp() {
    m_stepUpSheet->openWith(new StepUpView(m_model, [screen = QPointer<TeamScreen>(m_screen)] {
        if (screen)
            screen->retry();
    }));
}

} // namespace corvane
