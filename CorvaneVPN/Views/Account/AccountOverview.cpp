#include "Views/Account/AccountOverview.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Account/AccountOverviewDecisions.h"
#include "Views/Account/AccountPageTab.h"
#include "Views/Account/AddonsCard.h"
#include "Views/Common/ContentSlot.h"
#include "Views/Common/ModelValues.h"
#include "Views/Team/InvitationsCard.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Color/Palette.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Disclosure/DisclosureCard.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Look/Look.h"
#include "Kit/Primitives/Card.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Status/StatusPill.h"
#include "Kit/Support/PageReads.h"
#include "Kit/Text/Text.h"
#include "Model/AppModel.h"
#include "Tasks/Launch.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

#include <QPointer>
#include <QTimer>

namespace corvane {

namespace A = AccountOverviewDecisions;

namespace {

constexpr int kSectionSpacing = 16;

PlainButton* linkButton(const QString& objectName, const QString& title, QWidget* parent,
                        TextStyle role = CorvaneType::link()) {
    auto* button = new PlainButton(objectName, title, parent);
    role.colored(Look::blueText).apply(button);
    return button;
}

} // namespace

AccountOverview::AccountOverview(AppModel& model, BillingModel& billing, AccountTabBinding& tab,
                                 Actions actions, QWidget* parent)
    : QWidget(parent), m_model(model), m_tab(tab), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("accountOverview"));
    auto* column = Stack::vertical(this, kSectionSpacing);
    m_plan = new ContentSlot(this);
    m_access = new ContentSlot(this);
    m_teams = new ContentSlot(this);
    m_signOut = new ContentSlot(this);
    column->addWidget(m_plan);
    column->addWidget(m_access);
    column->addWidget(new AddonsCard(model, this));
    column->addWidget(new InvitationsCard(billing, this));
    column->addWidget(m_teams);
    column->addWidget(m_signOut);

    auto* reads = new PageReads(this, [this] { sync(); });
    reads->declare(model, AppValues::isFree, AppValues::accessActive, AppValues::subscription,
                   AppValues::access, AppValues::lapsedSubscription, AppValues::devices,
                   AppValues::dedicatedIPs, AppValues::mfa, AppValues::teams);
    reads->refreshNow();
}

void AccountOverview::sync() {
    if (m_planFrom.changes({m_model.isFree(), m_model.accessActive(), m_model.subscription(),
                            m_model.access(), m_model.lapsedSubscription()}))
        m_plan->setContent(planCard());
    if (m_accessFrom.changes({A::devicesInUse(m_model.devices().used, m_model.devices().limit),
                              A::dedicatedIPSummary(m_model.dedicatedIPs()), m_model.mfa()}))
        m_access->setContent(accessSection());
    if (m_teamsFrom.changes(m_model.teams()))
        m_teams->setContent(teamCards());
    if (m_signOutFrom.changes(m_model.devices().limit))
        m_signOut->setContent(signOutCard());
}

QWidget* AccountOverview::planCard() {
    const A::PlanInputs& inputs = *m_planFrom.value();
    auto* content = new QWidget;
    auto* column = Stack::vertical(content, 12);
    auto* top = Stack::row(8);
    top->addWidget(new Text(QStringLiteral("Your plan"), CorvaneType::sectionCaption(), content));
    top->addStretch(1);
    const A::Pill pill = A::planPill(inputs);
    auto* pillView = new StatusPill(pill.text, pill.tone, true, content);
    pillView->setObjectName(QStringLiteral("account.planPill"));
    top->addWidget(pillView);
    column->addLayout(top);
    auto* title = new Text(A::planTitle(inputs), CorvaneType::headline().wrapping(), content);
    title->setObjectName(QStringLiteral("account.planTitle"));
    column->addWidget(title);
    if (const auto detail = A::planDetail(inputs)) {
        auto* line = new Text(*detail, CorvaneType::lead().wrapping(), content);
        line->setObjectName(QStringLiteral("account.planDetail"));
        column->addWidget(line);
    }
    if (const auto action = A::planAction(inputs)) {
        if (action->title) {
            auto* button = new CorvaneVPNButton(QStringLiteral("account.planAction"), *action->title,
                                                {action->variant, 40}, content);
            connect(button, &QAbstractButton::clicked, this,
                    [this, sheet = action->opens] { windowSheets(this).setCurrent(sheet); });
            column->addWidget(button, 0, Qt::AlignLeft);
        } else if (action->note) {
            column->addWidget(new Text(*action->note, CorvaneType::rowDetail().wrapping(), content));
        }
    }
    auto* card = new Card(16, 12, content);
    card->setObjectName(QStringLiteral("account.planCard"));
    return card;
}

QWidget* AccountOverview::accessSection() {
    auto* section = new QWidget;
    auto* column = Stack::vertical(section, 8);
    auto* label = new Text(QStringLiteral("Your access"), CorvaneType::sectionCaption(), section);
    label->setContentsMargins(4, 0, 0, 0);
    column->addWidget(label);

    auto* rows = new QWidget;
    auto* stack = Stack::vertical(rows, 0);
    const Color muted = Corvane::Palette::mutedForeground;
    const AccessRows& shown = *m_accessFrom.value();
    stack->addWidget(new InfoRow(QStringLiteral("Devices"), muted, shown.devices, rows));
    stack->addWidget(new RowDivider(rows));
    auto* ips = new InfoRow(QStringLiteral("Dedicated IPs"), muted, shown.dedicatedIPs, rows);
    ips->setObjectName(QStringLiteral("account.dedicatedIPs"));
    stack->addWidget(ips);
    stack->addWidget(new RowDivider(rows));

    auto* value = new QWidget;
    auto* valueRow = Stack::horizontal(value, 12);
    const A::Pill pill = A::twoFactorPill(shown.mfa);
    valueRow->addWidget(new StatusPill(pill.text, pill.tone, true, value), 0, Qt::AlignVCenter);
    if (const auto button = A::twoFactorButton(shown.mfa)) {
        const bool manage = *button == A::TwoFactorButton::manage;
        auto* link = linkButton(manage ? QStringLiteral("account.manageTwoFactor")
                                       : QStringLiteral("account.setUpTwoFactor"),
                                manage ? QStringLiteral("Manage") : QStringLiteral("Set Up"), value);
        connect(link, &QAbstractButton::clicked, this, [this, manage] {
            if (manage)
                m_tab.set(AccountTab::security);
            else if (m_actions.setUpTwoFactor)
                m_actions.setUpTwoFactor();
        });
        valueRow->addWidget(link, 0, Qt::AlignVCenter);
    }
    stack->addWidget(new InfoRow(QStringLiteral("Two-factor sign-in"), muted, value, rows));
    column->addWidget(new Card(0, 12, rows));
    return section;
}

QWidget* AccountOverview::teamCards() {
    if (m_model.teams().isEmpty())
        return nullptr;
    auto* holder = new QWidget;
    auto* column = Stack::vertical(holder, kSectionSpacing);
    for (const Team& team : m_model.teams()) {
        auto* card = new DisclosureCard(QStringLiteral("team.") + team.id, team.name, A::teamSummary(team),
                                        new TeamMembersContent(m_model, team), holder);
        card->setOpen(m_openTeams.contains(team.id));
        connect(card->header(), &QAbstractButton::clicked, this, [this, card, id = team.id] {
            if (card->isOpen())
                m_openTeams.insert(id);
            else
                m_openTeams.remove(id);
        });
        column->addWidget(card);
    }
    return holder;
}

QWidget* AccountOverview::signOutCard() {
    auto* content = new QWidget;
    auto* row = Stack::horizontal(content, 8);
    auto* texts = Stack::column(4);
    texts->addWidget(new Text(QStringLiteral("Sign out of this computer"), CorvaneType::rowTitle(), content));
    texts->addWidget(
        new Text(A::signOutDetail(*m_signOutFrom.value()), CorvaneType::rowDetail().wrapping(), content));
    row->addLayout(texts, 1);
    Stack::addFlexibleSpace(row, 8);
    auto* button = new CorvaneVPNButton(QStringLiteral("account.signOut"), QStringLiteral("Sign Out"),
                                        {CorvaneVPNButtonStyle::Variant::destructive, 40}, content);
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (m_actions.confirmSignOut)
            m_actions.confirmSignOut();
    });
    row->addWidget(button, 0, Qt::AlignVCenter);
    return new Card(16, 12, content);
}

// ---- team members ---------------------------------------------------------------------------

TeamMembersContent::TeamMembersContent(AppModel& model, const Team& team, QWidget* parent)
    : QWidget(parent), m_model(model), m_teamID(team.id) {
    Stack::vertical(this, 0);
    m_body = new ContentSlot(this);
    layout()->addWidget(m_body);
    auto* reads = new PageReads(this, [this] { sync(); });
    reads->declare(model, AppValues::teams, AppValues::teamMembers, AppValues::teamMembersFailed);
    reads->refreshNow();
}

void TeamMembersContent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The list is asked for the first time the card is opened while the model holds none.
    if (!m_model.teamMembers().contains(m_teamID) && !EnvironmentValues::isSnapshotRendering(this))
        load();
}

void TeamMembersContent::load() {
    // One load at a time for the card; a new one only after the last has answered.
    if (m_loading)
        return;
    for (const Team& team : m_model.teams()) {
        if (team.id == m_teamID) {
            m_loading = true;
            launch(runLoad(team), this);
        }
    }
}

QCoro::Task<> TeamMembersContent::runLoad(Team team) {
    QCoro::Task<> loading = m_model.loadMembers(std::move(team));
    co_await guarded(this, std::move(loading));
    m_loading = false;
}

void TeamMembersContent::sync() {
    std::optional<Team> team;
    for (const Team& t : m_model.teams())
        if (t.id == m_teamID)
            team = t;
    if (!team)
        return;
    const auto members = m_model.teamMembers().constFind(m_teamID);
    if (!m_shown.changes({*team,
                          members == m_model.teamMembers().cend() ? std::nullopt : std::optional(*members),
                          m_model.teamMembersFailed().contains(m_teamID)}))
        return;
    auto* body = new QWidget;
    auto* column = Stack::vertical(body, 0);
    if (!m_shown.value()->members) {
        auto* progress = new QWidget(body);
        Stack::horizontal(progress, 0, Stack::Insets::all(16))
            ->addWidget(new LoadingIndicator(progress), 0, Qt::AlignLeft);
        column->addWidget(progress);
        m_body->setContent(body);
        return;
    }
    if (m_shown.value()->failed) {
        auto* failure = new QWidget(body);
        failure->setObjectName(QStringLiteral("team.failure"));
        auto* row = Stack::horizontal(failure, 8, Stack::Insets::symmetric(20, 14));
        row->addWidget(new Text(A::membersFailure(team->role), CorvaneType::lead().wrapping(), failure), 1);
        if (A::offersMembersRetry(team->role)) {
            auto* retry = linkButton(QStringLiteral("team.retry"), QStringLiteral("Retry"), failure);
            connect(retry, &QAbstractButton::clicked, this, [this] { load(); });
            row->addWidget(retry, 0, Qt::AlignVCenter);
        }
        column->addWidget(failure);
    }
    for (const TeamMember& member : *m_shown.value()->members) {
        column->addWidget(new InfoRow(
            A::memberKey(member), Corvane::Palette::foreground,
            [&] {
                auto* value =
                    new Text(A::memberValue(member),
                             CorvaneType::secondaryValue().aligned(Qt::AlignRight | Qt::AlignVCenter), body);
                return value;
            }(),
            body));
        column->addWidget(new RowDivider(body));
    }
    auto* button = linkButton(QStringLiteral("team.details"), A::teamButtonTitle(team->role), body,
                              CorvaneType::quietLink());
    auto* buttonRow = new QWidget(body);
    Stack::horizontal(buttonRow, 0, Stack::Insets::symmetric(20, 14))->addWidget(button, 1, Qt::AlignLeft);
    button->setParent(buttonRow);
    connect(button, &QAbstractButton::clicked, this,
            [this, team = *team] { windowSheets(this).setCurrent(MacSheet::team(team)); });
    column->addWidget(buttonRow);
    m_body->setContent(body);
}

} // namespace corvane
