/*
 * Lays out the account page's first tab once, with empty texts, and then writes into those widgets
 * whatever the screen object reports. Each call to shows ties one of the screen's change signals
 * and its getter to the method that writes the value. Clicks go the other way: to the tab binding,
 * to the two callbacks in Actions, to the window's sheets or back to the screen. Team cards are
 * the part that grows and shrinks: they are keyed by team id, and each holds a TeamMembersContent
 * that asks the screen for its members when it is shown without a list.
 */
#include "Views/Account/AccountOverview.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Account/AccountPageTab.h"
#include "Views/Account/AddonsCard.h"
#include "Views/Common/StatusTones.h"
#include "Views/Team/InvitationsCard.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Color/Palette.h"
#include "Kit/Compose/Reveal.h"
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
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

namespace corvane {

namespace A = AccountOverviewDecisions;

namespace {

// Used for the page's column and again inside the team container, so neighbouring team cards stand
// as far apart as the sections around them.
constexpr int kSectionSpacing = 16;

// The role settles everything about the text but its colour, which is replaced by the link blue
// whichever role is passed.
PlainButton* linkButton(const QString& objectName, const QString& title, QWidget* parent,
                        TextStyle role = CorvaneType::link()) {
    auto* button = new PlainButton(objectName, title, parent);
    role.colored(Look::blueText).apply(button);
    return button;
}

// Any look other than outline becomes cta, so a look added to the decisions later would compile
// and be drawn as cta until it gets a case here.
CorvaneVPNButtonStyle::Variant variant(A::ButtonLook look) {
    return look == A::ButtonLook::outline ? CorvaneVPNButtonStyle::Variant::outline
                                          : CorvaneVPNButtonStyle::Variant::cta;
}

} // namespace

// The order of the addWidget calls is the order on the page. Actions is moved into the member,
// while the screen and the tab binding are kept by reference and must outlive this widget.
AccountOverview::AccountOverview(AccountOverviewScreen& screen, BillingModel& billing, AccountTabBinding& tab,
                                 Actions actions, QWidget* parent)
    : QWidget(parent), m_screen(screen), m_tab(tab), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("accountOverview"));
    auto* column = Stack::vertical(this, kSectionSpacing);
    column->addWidget(makePlanCard());
    column->addWidget(makeAccessSection());
    column->addWidget(new AddonsCard(screen, this));
    column->addWidget(new InvitationsCard(billing, this));
    column->addWidget(makeTeamCards());
    column->addWidget(makeSignOutCard());
    // The show methods write through pointers that the make methods above fill in, so these calls
    // have to stay after them.
    shows(this, &m_screen, &AccountOverviewScreen::planChanged, &AccountOverviewScreen::plan,
          &AccountOverview::showPlan);
    shows(this, &m_screen, &AccountOverviewScreen::accessChanged, &AccountOverviewScreen::access,
          &AccountOverview::showAccess);
    shows(this, &m_screen, &AccountOverviewScreen::teamsChanged, &AccountOverviewScreen::teams,
          &AccountOverview::showTeams);
    // The label itself is the receiver here, since a single string needs no method of the overview
    // in between.
    shows(m_signOutDetail, &m_screen, &AccountOverviewScreen::signOutDetailChanged,
          &AccountOverviewScreen::signOutDetail, &Text::setText);
}

AccountOverview::~AccountOverview() = default;

// The id is the same key that showTeams gives to each row, and the cast hands a null row on as
// null.
DisclosureCard* AccountOverview::teamCard(const QString& teamID) const {
    return qobject_cast<DisclosureCard*>(m_teamCards.row(teamID));
}

QWidget* AccountOverview::makePlanCard() {
    auto* content = new QWidget;
    auto* column = Stack::vertical(content, 12);
    auto* top = Stack::row(8);
    top->addWidget(new Text(QStringLiteral("Your plan"), CorvaneType::sectionCaption(), content));
    top->addStretch(1);
    m_planPill = new StatusPill(QString(), StatusPill::Tone::neutral, true, content);
    m_planPill->setObjectName(QStringLiteral("account.planPill"));
    top->addWidget(m_planPill);
    column->addLayout(top);
    m_planTitle = new Text(QString(), CorvaneType::headline().wrapping(), content);
    m_planTitle->setObjectName(QStringLiteral("account.planTitle"));
    column->addWidget(m_planTitle);
    m_planDetail = new Text(QString(), CorvaneType::lead().wrapping(), content);
    m_planDetail->setObjectName(QStringLiteral("account.planDetail"));
    column->addWidget(m_planDetail);
    m_planAction = new CorvaneVPNButton(QStringLiteral("account.planAction"), QString(),
                                        {CorvaneVPNButtonStyle::Variant::cta, 40}, content);
    // The action is read from the screen at the click and not captured when the button is made, so
    // the button opens what the present plan offers. An action that opens nothing leaves the click
    // without effect.
    connect(m_planAction, &QAbstractButton::clicked, this, [this] {
        if (const auto action = m_screen.plan().action; action && action->opens)
            windowSheets(this).setCurrent(*action->opens);
    });
    column->addWidget(m_planAction, 0, Qt::AlignLeft);
    m_planNote = new Text(QString(), CorvaneType::rowDetail().wrapping(), content);
    column->addWidget(m_planNote);
    m_planCard = new Card(16, 12, content);
    m_planCard->setObjectName(QStringLiteral("account.planCard"));
    return m_planCard;
}

// A plan's action appears either as a button or as a note, never both, and the title decides. With
// a title and a note only the button shows; with a note alone only the note does; without an
// action both are hidden.
void AccountOverview::showPlan(const PlanCardShown& plan) {
    m_planPill->setContent(plan.pill.text, pillTone(plan.pill.tone));
    m_planTitle->setText(plan.title);
    m_planDetail->setVisible(plan.detail.has_value());
    // The text is emptied along with being hidden, so no detail of an earlier plan stays in the
    // label.
    m_planDetail->setText(plan.detail.value_or(QString()));
    const bool button = plan.action && plan.action->title;
    m_planAction->setVisible(button);
    // The title may be dereferenced only under this check, as reading an empty optional is
    // undefined. A hidden button simply keeps its last title and style.
    if (button) {
        m_planAction->setText(*plan.action->title);
        m_planAction->setButtonStyle({variant(plan.action->variant), 40});
    }
    // The tests run left to right, so the action is known to exist before its fields are read, and
    // the note is known to be set before it is dereferenced below.
    const bool note = plan.action && !plan.action->title && plan.action->note;
    m_planNote->setVisible(note);
    m_planNote->setText(note ? *plan.action->note : QString());
}

QWidget* AccountOverview::makeAccessSection() {
    auto* section = new QWidget;
    auto* column = Stack::vertical(section, 8);
    auto* label = new Text(QStringLiteral("Your access"), CorvaneType::sectionCaption(), section);
    label->setContentsMargins(4, 0, 0, 0);
    column->addWidget(label);

    auto* rows = new QWidget;
    auto* stack = Stack::vertical(rows, 0);
    const Color muted = Corvane::Palette::mutedForeground;
    auto* devices = new InfoRow(QStringLiteral("Devices"), muted, QString(), rows);
    // The cast is unchecked: it relies on InfoRow making a Text for a value that is given as a
    // string.
    m_devices = static_cast<Text*>(devices->value());
    stack->addWidget(devices);
    stack->addWidget(new RowDivider(rows));
    auto* ips = new InfoRow(QStringLiteral("Dedicated IPs"), muted, QString(), rows);
    ips->setObjectName(QStringLiteral("account.dedicatedIPs"));
    m_dedicatedIPs = static_cast<Text*>(ips->value());
    stack->addWidget(ips);
    stack->addWidget(new RowDivider(rows));

    // This row's value is a widget of its own, holding the pill and both buttons. Both are made up
    // front, and showAccess only switches their visibility.
    auto* value = new QWidget;
    auto* valueRow = Stack::horizontal(value, 12);
    m_twoFactorPill = new StatusPill(QString(), StatusPill::Tone::amber, true, value);
    valueRow->addWidget(m_twoFactorPill, 0, Qt::AlignVCenter);
    m_manageTwoFactor =
        linkButton(QStringLiteral("account.manageTwoFactor"), QStringLiteral("Manage"), value);
    // Setting the tab reaches UserView::syncTab, which puts another page in this one's place, so
    // the handler does nothing after it.
    connect(m_manageTwoFactor, &QAbstractButton::clicked, this, [this] { m_tab.set(AccountTab::security); });
    valueRow->addWidget(m_manageTwoFactor, 0, Qt::AlignVCenter);
    m_setUpTwoFactor = linkButton(QStringLiteral("account.setUpTwoFactor"), QStringLiteral("Set Up"), value);
    connect(m_setUpTwoFactor, &QAbstractButton::clicked, this, [this] {
        // Either callback may be left unset by whoever builds the overview, and calling an empty
        // std::function throws.
        if (m_actions.setUpTwoFactor)
            m_actions.setUpTwoFactor();
    });
    valueRow->addWidget(m_setUpTwoFactor, 0, Qt::AlignVCenter);
    stack->addWidget(new InfoRow(QStringLiteral("Two-factor sign-in"), muted, value, rows));
    column->addWidget(new Card(0, 12, rows));
    return section;
}

void AccountOverview::showAccess(const AccessShown& access) {
    m_devices->setText(access.devices);
    m_dedicatedIPs->setText(access.dedicatedIPs);
    m_twoFactorPill->setContent(access.twoFactor.text, pillTone(access.twoFactor.tone));
    // The two comparisons exclude each other, so at most one button shows; any other value of
    // twoFactorButton hides both.
    m_manageTwoFactor->setVisible(access.twoFactorButton == A::TwoFactorButton::manage);
    m_setUpTwoFactor->setVisible(access.twoFactorButton == A::TwoFactorButton::setUp);
}

QWidget* AccountOverview::makeTeamCards() {
    m_teams = new QWidget;
    // The member starts without a layout and gets its real one here, which has to happen before
    // the first showTeams.
    m_teamCards = KeyedRows<QWidget>(Stack::vertical(m_teams, kSectionSpacing));
    return m_teams;
}

// The three functions give a team's key, make its card and bring a card up to date. The members
// are written only by the last one, so it has to run for a new card as well.
void AccountOverview::showTeams(const QList<TeamShown>& teams) {
    m_teamCards.assign(
        teams, [](const TeamShown& shown) { return shown.team.id; },
        [this](const TeamShown& shown) -> QWidget* {
            return new DisclosureCard(QStringLiteral("team.") + shown.team.id, shown.team.name, shown.summary,
                                      new TeamMembersContent(m_screen, shown.team.id));
        },
        [](QWidget* widget, const TeamShown& shown) {
            // Unchecked, but sound as long as the function above makes nothing other than a
            // DisclosureCard.
            auto* card = static_cast<DisclosureCard*>(widget);
            card->header()->title()->setText(shown.team.name);
            card->header()->summary()->setText(shown.summary);
            // The content is looked up by type, so it must stay a descendant of the card's body,
            // and the only one of its class there.
            card->body()->findChild<TeamMembersContent*>()->show(shown);
        });
    // Once hidden, the empty container takes no place in the page's column.
    m_teams->setVisible(!teams.isEmpty());
}

QWidget* AccountOverview::makeSignOutCard() {
    auto* content = new QWidget;
    auto* row = Stack::horizontal(content, 8);
    auto* texts = Stack::column(4);
    texts->addWidget(new Text(QStringLiteral("Sign out of this computer"), CorvaneType::rowTitle(), content));
    m_signOutDetail = new Text(QString(), CorvaneType::rowDetail().wrapping(), content);
    texts->addWidget(m_signOutDetail);
    row->addLayout(texts, 1);
    Stack::addFlexibleSpace(row, 8);
    auto* button = new CorvaneVPNButton(QStringLiteral("account.signOut"), QStringLiteral("Sign Out"),
                                        {CorvaneVPNButtonStyle::Variant::destructive, 40}, content);
    // The click only asks for the confirmation. The sign-out itself is run by the callback that
    // UserView hands to it.
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (m_actions.confirmSignOut)
            m_actions.confirmSignOut();
    });
    row->addWidget(button, 0, Qt::AlignVCenter);
    return new Card(16, 12, content);
}

// ---- team members ---------------------------------------------------------------------------

TeamMembersContent::TeamMembersContent(AccountOverviewScreen& screen, const QString& teamID, QWidget* parent)
    : QWidget(parent), m_screen(screen), m_teamID(teamID) {
    // All four parts are stacked here from the start: progress, failure, members and button row.
    // The method show then decides which of them can be seen.
    auto* column = Stack::vertical(this, 0);
    m_progress = new QWidget(this);
    Stack::horizontal(m_progress, 0, Stack::Insets::all(16))
        ->addWidget(new LoadingIndicator(m_progress), 0, Qt::AlignLeft);
    column->addWidget(m_progress);

    m_failure = new QWidget(this);
    m_failure->setObjectName(QStringLiteral("team.failure"));
    auto* failureRow = Stack::horizontal(m_failure, 8, Stack::Insets::symmetric(20, 14));
    m_failureText = new Text(QString(), CorvaneType::lead().wrapping(), m_failure);
    failureRow->addWidget(m_failureText, 1);
    m_retry = linkButton(QStringLiteral("team.retry"), QStringLiteral("Retry"), m_failure);
    // The team's id is kept instead of the team, so a retry still names the right one after the
    // screen has replaced its list.
    connect(m_retry, &QAbstractButton::clicked, this, [this] { m_screen.loadMembers(m_teamID); });
    failureRow->addWidget(m_retry, 0, Qt::AlignVCenter);
    column->addWidget(m_failure);

    auto* members = new QWidget(this);
    m_members = KeyedRows<QWidget>(Stack::vertical(members, 0), {.dividers = RowDividers::after});
    column->addWidget(members);

    m_buttonRow = new QWidget(this);
    m_details = linkButton(QStringLiteral("team.details"), QString(), m_buttonRow, CorvaneType::quietLink());
    Stack::horizontal(m_buttonRow, 0, Stack::Insets::symmetric(20, 14))
        ->addWidget(m_details, 1, Qt::AlignLeft);
    // The team is looked up in the screen's present list, so the sheet gets its latest data, and a
    // team that has gone opens nothing.
    connect(m_details, &QAbstractButton::clicked, this, [this] {
        for (const TeamShown& shown : m_screen.teams())
            if (shown.team.id == m_teamID)
                windowSheets(this).setCurrent(MacSheet::team(shown.team));
    });
    column->addWidget(m_buttonRow);
}

TeamMembersContent::~TeamMembersContent() = default;

// An unset member list means not loaded yet, while an empty one counts as loaded. So an unset list
// shows the progress alone, even with a failure text present, and an empty list with a failure
// shows the failure line and the button row.
void TeamMembersContent::show(const TeamShown& team) {
    m_hasMembers = team.members.has_value();
    m_progress->setVisible(!m_hasMembers);
    m_failure->setVisible(m_hasMembers && team.failure.has_value());
    m_failureText->setText(team.failure.value_or(QString()));
    // The button sits inside the failure row, so this matters only while that row is visible.
    m_retry->setVisible(team.offersRetry);
    // An unset list is passed on as an empty one, which leaves no member rows beside the progress.
    m_members.assign(
        team.members.value_or(QList<TeamMemberShown>()),
        [](const TeamMemberShown& member) { return member.id; },
        [](const TeamMemberShown& member) -> QWidget* {
            // The value starts out empty because the function below is the one that writes it.
            return new InfoRow(member.key, Corvane::Palette::foreground,
                               new Text(QString(), CorvaneType::secondaryValue().aligned(Qt::AlignRight |
                                                                                         Qt::AlignVCenter)));
        },
        [](QWidget* widget, const TeamMemberShown& member) {
            auto* row = static_cast<InfoRow*>(widget);
            row->key()->setText(member.key);
            static_cast<Text*>(row->value())->setText(member.value);
        });
    m_buttonRow->setVisible(m_hasMembers);
    m_details->setText(team.buttonTitle);
}

// Every show event that finds no list asks again, not just the first. Snapshot rendering never
// starts a load.
void TeamMembersContent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The list is asked for the first time the card is opened while the screen holds none.
    if (!m_hasMembers && !EnvironmentValues::isSnapshotRendering(this))
        m_screen.loadMembers(m_teamID);
}

} // namespace corvane
