#include "Views/Team/TeamSheet.h"
#include "Views/Sheets/WindowSheets.h"

#include "Kit/Sheet/Sheet.h"
#include "Views/Common/AccountComponents.h"
#include "Views/StepUp/StepUpView.h"
#include "Views/Team/TeamSheetDecisions.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Billing/PurchaseErrorText.h"
#include "Color/Palette.h"
#include "Kit/Components/NoticeCard.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Page/Headers.h"
#include "Kit/Primitives/Avatar.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Sheet/Confirm.h"
#include "Kit/Sheet/SheetContent.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"
#include "Problems/APIProblem.h"
#include "Tasks/Launch.h"
#include "Teams/TeamModel.h"
#include "Type/TextStyles.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

namespace corvane {

namespace P = Corvane::Palette;
namespace T = TeamSheetText;
using Variant = CorvaneVPNButtonStyle::Variant;

namespace {

bool isProblem(const std::exception_ptr& error, const char* type) {
    try {
        std::rethrow_exception(error);
    } catch (const APIProblem& problem) {
        return problem.type == QLatin1String(type);
    } catch (...) {
        return false;
    }
}

} // namespace

TeamSheet::TeamSheet(AppModel& model, BillingModel& billing, Team team, QWidget* parent)
    : SheetFrame(team.name, T::subtitle(team, std::nullopt), kSize.width(), kSize.height(), parent),
      m_model(model), m_billing(billing), m_team(std::move(team)),
      m_teamModel(new TeamModel(billing.host(), m_team, this)), m_stepUpSheet(new Sheet(this)) {
    setObjectName(QStringLiteral("team-sheet"));
    // Busy locks the parts that change the team, not the fields being typed in.
    SheetFrameStyle style = SheetFrameStyle::sections();
    style.busyLocksBody = false;
    setStyle(style);
    body()->addStretch(1);
    rebuild();
}

const std::optional<TeamDetails>& TeamSheet::details() const {
    return m_teamModel->details();
}

const QList<TeamMemberDetails>& TeamSheet::members() const {
    return m_teamModel->members();
}

void TeamSheet::showEvent(QShowEvent* event) {
    SheetFrame::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    launch(load(), this);
}

// A failure keeps what was loaded.
QCoro::Task<> TeamSheet::load() {
    QCoro::Task<> loading = m_teamModel->load();
    co_await guarded(this, std::move(loading));
    if (const std::optional<QString>& failure = m_teamModel->loadError())
        m_message = failure;
    else if (const std::optional<TeamDetails>& details = m_teamModel->details())
        m_name = details->team.name;
    rebuild();
}

void TeamSheet::perform(bool reload, Operation operation) {
    setBusy(true);
    m_message.reset();
    m_notice.reset();
    rebuild();
    launch(runPerform(reload, std::move(operation)), this);
}

// Not tied to the sheet: a closed sheet's change still completes.
QCoro::Task<> TeamSheet::runPerform(bool reload, Operation operation) {
    const QPointer<TeamSheet> self(this);
    QCoro::Task<std::optional<std::exception_ptr>> working = outcomeOf(operation);
    const std::optional<std::exception_ptr> outcome = co_await guarded(this, std::move(working));
    if (!outcome)
        co_return;
    const std::exception_ptr error = *outcome;
    if (!error) {
        if (reload) {
            QCoro::Task<> loading = load();
            co_await guarded(this, std::move(loading));
        }
    } else if (isProblem(error, "step_up_required")) {
        m_pending = [this, reload, operation] { perform(reload, operation); };
        m_stepUpSheet->openWith(new StepUpView(m_model, [self] {
            if (self && self->m_pending)
                self->m_pending();
        }));
    } else {
        m_message = purchaseErrorText(
            error, QStringLiteral("That didn't work. Check your connection and try again."));
    }
    setBusy(false);
    rebuild();
}

void TeamSheet::invite() {
    const QStringList addresses = T::inviteAddresses(m_inviteEmails);
    if (addresses.isEmpty() || isBusy())
        return;
    setBusy(true);
    m_message.reset();
    m_seatsNeeded.reset();
    rebuild();
    launch(runInvite(addresses, m_inviteRole, m_inviteLimit), this);
}

QCoro::Task<> TeamSheet::runInvite(QStringList addresses, Team::Role role, qint64 limit) {
    std::exception_ptr error;
    try {
        QCoro::Task<> inviting = m_teamModel->invite(addresses, role, limit);
        co_await guarded(this, std::move(inviting));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) {
        m_inviteEmails.clear();
        m_notice = T::inviteNotice(addresses);
        QCoro::Task<> loading = load();
        co_await guarded(this, std::move(loading));
    } else if (isProblem(error, "seats_needed")) {
        m_seatsNeeded = T::seatsNeeded(addresses.size(), details());
    } else {
        m_message = purchaseErrorText(error, QStringLiteral("Couldn't send the invitations. Try again."));
    }
    setBusy(false);
    rebuild();
}

void TeamSheet::rename() {
    const std::optional<QString> name = T::renamedTo(m_name, details());
    if (!name || isBusy())
        return;
    perform(true, [this, name = *name] { return m_teamModel->rename(name); });
}

void TeamSheet::setDefaultLimit(qint64 limit) {
    perform(true, [this, limit] { return m_teamModel->setDefaultDeviceLimit(limit); });
}

void TeamSheet::askToRemove(const TeamMemberDetails& member) {
    confirm(QStringLiteral("remove-alert"),
            QStringLiteral("Remove ") + T::removalName(member) + QStringLiteral("?"),
            QStringLiteral(
                "Their devices lose the team's VPN straight away. Their seat stays paid until renewal."),
            QStringLiteral("Remove"),
            [this, id = member.member.id] { perform(true, [this, id] { return m_teamModel->remove(id); }); });
}

void TeamSheet::askToLeave() {
    const bool owner = m_team.role == Team::Role::owner;
    if (owner)
        confirm(QStringLiteral("delete-alert"), QStringLiteral("Delete ") + m_team.name + QStringLiteral("?"),
                QStringLiteral("Everyone on it loses access now. This can't be undone."),
                QStringLiteral("Delete Team"),
                [this] { perform(false, [this] { return leaveOrDelete(true); }); });
    else
        confirm(QStringLiteral("leave-alert"), QStringLiteral("Leave ") + m_team.name + QStringLiteral("?"),
                QStringLiteral("You lose the team's VPN access on every device."),
                QStringLiteral("Leave Team"),
                [this] { perform(false, [this] { return leaveOrDelete(false); }); });
}

QCoro::Task<> TeamSheet::resendTo(QString id, QString email) {
    QCoro::Task<> resending = m_teamModel->resendInvite(id);
    co_await guarded(this, std::move(resending));
    m_notice = QStringLiteral("Invitation sent again to ") + email + QStringLiteral(".");
}

QCoro::Task<> TeamSheet::leaveOrDelete(bool deleting) {
    QCoro::Task<> ending = deleting ? m_teamModel->deleteTeam() : m_teamModel->leave();
    co_await guarded(this, std::move(ending));
    dismiss();
}

void TeamSheet::confirm(const QString& name, const QString& title, const QString& text, const QString& button,
                        std::function<void()> action) {
    ConfirmSheet* sheet =
        corvane::confirm(this, {.title = title,
                                .message = text,
                                .choices = {{QStringLiteral("confirm"), button, true, std::move(action)}},
                                .defaultChoice = -1});
    sheet->setObjectName(name);
}

// Later, not now: the clicked control that asked for the rebuild is inside the old content.
void TeamSheet::rebuild() {
    setTitle(details() ? details()->team.name : m_team.name);
    setSubtitle(T::subtitle(m_team, details()));
    setMessage(m_message);
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_saveName = nullptr;
    m_inviteButton = nullptr;
    m_content = new QWidget;
    QVBoxLayout* column = Stack::vertical(m_content, style().spacing);
    if (m_notice) {
        auto* card = new NoticeCard(StatusPill::Tone::green, QStringLiteral("checkmark.circle.fill"),
                                    std::nullopt, *m_notice);
        card->setObjectName(QStringLiteral("team-notice"));
        column->addWidget(card);
    }
    if (m_seatsNeeded) {
        QList<QWidget*> actions;
        if (T::canBuySeats(details())) {
            auto* add = new PlainButton(QStringLiteral("add-seats"), QStringLiteral("Add Seats"));
            const qint64 seats = *m_seatsNeeded;
            connect(add, &PlainButton::clicked, this, [this, seats] {
                windowSheets(this).setCurrent(
                    MacSheet::checkout(T::seatsOrder(m_billing.teamsBilling(), m_billing.currency(), seats)));
            });
            actions.append(add);
        }
        auto* card = new NoticeCard(StatusPill::Tone::amber, QStringLiteral("person.2.fill"),
                                    T::seatsTitle(*m_seatsNeeded), T::seatsMessage(details()), actions);
        card->setObjectName(QStringLiteral("seats-notice"));
        column->addWidget(card);
    }
    const bool manage = T::canManage(m_team, details());
    if (manage)
        column->addWidget(inviteSection());
    column->addWidget(membersSection());
    if (manage)
        column->addWidget(settingsSection());
    column->addWidget(exitRow());
    // Under the message, above the stretch that keeps the parts at the top.
    body()->insertWidget(body()->count() - 1, m_content);
    refreshInline();
}

// What typing changes, without rebuilding the fields being typed in.
void TeamSheet::refreshInline() {
    if (m_saveName)
        m_saveName->setVisible(T::renamedTo(m_name, details()).has_value());
    if (m_inviteButton) {
        m_inviteButton->setText(isBusy() ? QStringLiteral("Inviting…") : QStringLiteral("Invite"));
        m_inviteButton->setEnabled(!isBusy() && !T::inviteAddresses(m_inviteEmails).isEmpty());
    }
}

QWidget* TeamSheet::inviteSection() {
    auto* section = new QWidget;
    QVBoxLayout* column = Stack::vertical(section, 10);
    column->addWidget(new SectionHeader(QStringLiteral("Invite people"), std::nullopt));
    auto* content = new QWidget;
    QVBoxLayout* lines = Stack::vertical(content, 12);
    auto* emails =
        new InputBox(QStringLiteral("invite-emails"), QStringLiteral("Emails, separated by commas"));
    emails->lineEdit()->setText(m_inviteEmails);
    connect(emails->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_inviteEmails = text;
        refreshInline();
    });
    lines->addWidget(emails);
    QHBoxLayout* row = Stack::row(16);
    auto* role = new QComboBox;
    role->setObjectName(QStringLiteral("invite-role"));
    role->setAccessibleName(QStringLiteral("Role"));
    role->setFixedWidth(180);
    applyControlLook(role);
    role->addItem(QStringLiteral("Member"), int(Team::Role::member));
    role->addItem(QStringLiteral("Admin"), int(Team::Role::admin));
    role->setCurrentIndex(m_inviteRole == Team::Role::admin ? 1 : 0);
    connect(role, &QComboBox::activated, this,
            [this, role](int index) { m_inviteRole = Team::Role(role->itemData(index).toInt()); });
    row->addWidget(role);
    auto* limit = new QSpinBox;
    limit->setObjectName(QStringLiteral("invite-limit"));
    limit->setRange(1, 20);
    applyControlLook(limit);
    limit->setSuffix(QStringLiteral(" devices each"));
    limit->setValue(int(m_inviteLimit));
    connect(limit, &QSpinBox::valueChanged, this, [this](int value) { m_inviteLimit = value; });
    row->addWidget(limit);
    row->addStretch(1);
    m_inviteButton =
        new CorvaneVPNButton(QStringLiteral("invite"), QStringLiteral("Invite"), {Variant::cta, 32});
    connect(m_inviteButton, &CorvaneVPNButton::clicked, this, &TeamSheet::invite);
    row->addWidget(m_inviteButton);
    lines->addLayout(row);
    column->addWidget(new Card(16, 12, content));
    return section;
}

QWidget* TeamSheet::membersSection() {
    auto* section = new QWidget;
    QVBoxLayout* column = Stack::vertical(section, 10);
    column->addWidget(new SectionHeader(QStringLiteral("Members"), std::nullopt));
    auto* rows = new QWidget;
    QVBoxLayout* list = Stack::vertical(rows, 0);
    const bool manage = T::canManage(m_team, details());
    for (qsizetype index = 0; index < members().size(); ++index) {
        list->addWidget(memberRow(members()[index], T::isManageable(members()[index], manage)));
        if (index + 1 < members().size())
            list->addWidget(new RowDivider);
    }
    if (members().isEmpty()) {
        auto* empty = new Text(details() ? QStringLiteral("No one yet.") : QStringLiteral("Loading…"),
                               CorvaneType::rowDetail());
        auto* holder = new QWidget;
        Stack::vertical(holder, 0, Stack::Insets::all(16))->addWidget(empty);
        list->addWidget(holder);
    }
    auto* card = new Card(0, 12, rows);
    card->setEnabled(!isBusy());
    column->addWidget(card);
    return section;
}

QWidget* TeamSheet::memberRow(const TeamMemberDetails& member, bool manageable) {
    auto* row = new QWidget;
    QHBoxLayout* layout = Stack::horizontal(row, 12, Stack::Insets::symmetric(16, 10));
    layout->addWidget(new Avatar(T::initials(member.member), 32));
    auto* labels = new QWidget;
    QVBoxLayout* lines = Stack::vertical(labels, 2);
    lines->addWidget(new Text(T::memberTitle(member), CorvaneType::itemTitle()));
    lines->addWidget(new Text(T::memberDetail(member), CorvaneType::caption()));
    layout->addWidget(labels, 1);
    if (!manageable) {
        layout->addWidget(new StatusPill(member.member.invited ? QStringLiteral("Invited")
                                                               : T::roleName(member.member.role),
                                         StatusPill::Tone::neutral, false));
        return row;
    }
    const QString id = member.member.id;
    auto* control = new CorvaneVPNButton(QStringLiteral("member-menu-") + id, T::roleName(member.member.role),
                                         {Variant::ghost, 30});
    auto* menu = new QMenu(control);
    menu->setObjectName(QStringLiteral("member-actions-") + id);
    QMenu* roles = menu->addMenu(QStringLiteral("Role"));
    for (const Team::Role role : {Team::Role::member, Team::Role::admin}) {
        QAction* choice = roles->addAction(T::roleName(role));
        choice->setObjectName(QStringLiteral("role-") + T::roleName(role).toLower());
        choice->setCheckable(true);
        choice->setChecked(member.member.role == role);
        connect(choice, &QAction::triggered, this, [this, id, role] {
            perform(true, [this, id, role] { return m_teamModel->setRole(id, role); });
        });
    }
    QMenu* limits = menu->addMenu(QStringLiteral("Device Limit"));
    for (const qint64 limit : T::deviceChoices()) {
        QAction* choice =
            limits->addAction(QStringLiteral("%1 devices%2")
                                  .arg(limit)
                                  .arg(limit == member.deviceLimit ? QStringLiteral(" ✓") : QString()));
        choice->setObjectName(QStringLiteral("limit-%1").arg(limit));
        connect(choice, &QAction::triggered, this, [this, id, limit] {
            perform(true, [this, id, limit] { return m_teamModel->setDeviceLimit(id, limit); });
        });
    }
    if (member.member.invited) {
        QAction* resend = menu->addAction(QStringLiteral("Resend Invitation"));
        resend->setObjectName(QStringLiteral("resend"));
        const QString email = member.member.email;
        connect(resend, &QAction::triggered, this,
                [this, id, email] { perform(true, [this, id, email] { return resendTo(id, email); }); });
    }
    menu->addSeparator();
    QAction* remove = menu->addAction(member.member.invited ? QStringLiteral("Cancel Invitation")
                                                            : QStringLiteral("Remove from Team"));
    remove->setObjectName(QStringLiteral("remove"));
    connect(remove, &QAction::triggered, this, [this, member] { askToRemove(member); });
    connect(control, &CorvaneVPNButton::clicked, menu,
            [control, menu] { menu->popup(control->mapToGlobal(QPoint(0, control->height()))); });
    layout->addWidget(control);
    return row;
}

QWidget* TeamSheet::settingsSection() {
    auto* section = new QWidget;
    QVBoxLayout* column = Stack::vertical(section, 10);
    column->addWidget(new SectionHeader(QStringLiteral("Settings"), std::nullopt));
    auto* nameValue = new QWidget;
    QHBoxLayout* nameRow = Stack::horizontal(nameValue, 8);
    auto* name = new InputBox(QStringLiteral("team-name"), QStringLiteral("Team name"));
    name->setFixedWidth(220);
    name->lineEdit()->setText(m_name);
    connect(name->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_name = text;
        refreshInline();
    });
    nameRow->addWidget(name);
    m_saveName = new PlainButton(QStringLiteral("save-name"), QStringLiteral("Save"));
    CorvaneType::fieldAction().colored(Look::blueText).apply(m_saveName);
    connect(m_saveName, &PlainButton::clicked, this, &TeamSheet::rename);
    nameRow->addWidget(m_saveName);
    auto* devices = new QComboBox;
    devices->setObjectName(QStringLiteral("default-limit"));
    devices->setAccessibleName(QStringLiteral("Devices"));
    devices->setFixedWidth(140);
    applyControlLook(devices);
    const qint64 stored = details() ? details()->defaultDeviceLimit : 3;
    for (const qint64 limit : T::defaultLimitChoices(stored))
        devices->addItem(QStringLiteral("%1 devices").arg(limit), limit);
    devices->setCurrentIndex(devices->findData(stored));
    connect(devices, &QComboBox::activated, this,
            [this, devices](int index) { setDefaultLimit(devices->itemData(index).toLongLong()); });
    auto* rows = new QWidget;
    QVBoxLayout* list = Stack::vertical(rows, 0);
    list->addWidget(new InfoRow(QStringLiteral("Name"), P::mutedForeground, nameValue));
    list->addWidget(new InfoRow(QStringLiteral("New members get"), P::mutedForeground, devices));
    auto* card = new Card(0, 12, rows);
    card->setEnabled(!isBusy());
    column->addWidget(card);
    return section;
}

QWidget* TeamSheet::exitRow() {
    auto* row = new QWidget;
    QHBoxLayout* layout = Stack::horizontal(row, 8);
    const bool owner = m_team.role == Team::Role::owner;
    auto* button = new CorvaneVPNButton(owner ? QStringLiteral("delete-team") : QStringLiteral("leave-team"),
                                        owner ? QStringLiteral("Delete Team") : QStringLiteral("Leave Team"),
                                        {Variant::destructive, 34});
    connect(button, &CorvaneVPNButton::clicked, this, &TeamSheet::askToLeave);
    layout->addWidget(button);
    layout->addStretch(1);
    row->setEnabled(!isBusy());
    return row;
}

} // namespace corvane
