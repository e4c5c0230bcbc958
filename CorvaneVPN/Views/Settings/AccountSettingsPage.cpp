/*
 * Keeps three widgets, for launching, signed out and signed in, and lets apply() show the one that
 * matches the account state reported by the screen. The summary lines live in m_rows under fixed
 * names: addRow() makes their widgets, showRow() fills them and stores the action of the moment,
 * and a click reads that stored action and gives it to run(). From there it leads to a destination
 * in the main window, to a sheet there, or to the two-factor setup over this page.
 */
#include "Views/Settings/AccountSettingsPage.h"

#include "Kit/Sheet/Sheet.h"
#include "Views/Common/SignOutConfirmation.h"
#include "Views/TwoFactor/TwoFactorSetupView.h"

#include "Model/AppModel.h"
#include "Notifications/NotificationsModel.h"

#include "Color/Palette.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Avatar.h"
#include "Kit/Sheet/Confirm.h"
#include "Kit/Support/Shows.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QGridLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;
namespace D = SettingsDecisions;
using Variant = CorvaneVPNButtonStyle::Variant;

AccountSettingsPage::AccountSettingsPage(AppModel& model, OpenMainWindow openMainWindow, QWidget* parent)
    : QWidget(parent), m_model(model), m_openMainWindow(std::move(openMainWindow)),
      m_screen(new AccountSettingsScreen(model, this)) {
    setObjectName(QStringLiteral("accountSettings"));
    setFixedHeight(kHeight);
    auto* stack = Stack::vertical(this, 0, {0, 28, 0, 28});
    m_setupSheet = new Sheet(this);
    // The default until setTwoFactorSetup() replaces it. Each call makes a new view, so the
    // enrolment starts again at the choice of method.
    m_setUpTwoFactor = [this] {
        m_setupSheet->openWith(new TwoFactorSetupView(m_model, TwoFactorSetupStep::choose()));
    };
    m_launching = new LoadingIndicator(this);
    m_signedOut = signedOut();
    m_signedIn = signedIn();
    // Hidden before joining the layout, so none shows until apply() picks it. All three get the
    // same stretch and hidden ones take no room, so the visible one is centred in the fixed
    // height.
    for (QWidget* part : {m_launching, m_signedOut, m_signedIn}) {
        part->hide();
        stack->addWidget(part, 1, Qt::AlignCenter);
    }
    // Has to follow signedIn(): apply() writes to the avatar, the texts and the rows, which are
    // made there.
    shows(this, m_screen, &AccountSettingsScreen::accountChanged, &AccountSettingsScreen::account,
          &AccountSettingsPage::apply);
}

// An empty function is allowed; run() tests for it and the action then does nothing.
void AccountSettingsPage::setTwoFactorSetup(std::function<void()> setUp) {
    m_setUpTwoFactor = std::move(setUp);
}

QWidget* AccountSettingsPage::signedOut() {
    auto* prompt = new QWidget(this);
    auto* stack = Stack::vertical(prompt, 10);
    auto* symbol = new SymbolView(QStringLiteral("person.crop.circle"), {56, Font::Weight::light},
                                  P::mutedForeground, prompt);
    stack->addWidget(symbol, 0, Qt::AlignHCenter);
    stack->addWidget(new Text(tr("Not Signed In"), CorvaneType::smallTitle(), prompt), 0, Qt::AlignHCenter);
    stack->addWidget(new Text(tr("Sign in to connect this computer and see your profile here."),
                              CorvaneType::caption(), prompt),
                     0, Qt::AlignHCenter);
    auto* signIn =
        new CorvaneVPNButton(QStringLiteral("signIn"), tr("Sign In"), {Variant::primary, 32}, prompt);
    // The prompt's default action: Return anywhere in the page signs in.
    signIn->setShortcut(QKeySequence(Qt::Key_Return));
    // nullopt asks for the main window with no sheet to present.
    connect(signIn, &QAbstractButton::clicked, this, [this] {
        if (m_openMainWindow)
            m_openMainWindow(std::nullopt);
    });
    stack->addSpacing(6);
    stack->addWidget(signIn, 0, Qt::AlignHCenter);
    return prompt;
}

// Makes the widgets with empty texts; apply() gives them their content. The caller places the
// returned page in the layout.
QWidget* AccountSettingsPage::signedIn() {
    auto* page = new QWidget(this);
    auto* stack = Stack::vertical(page, 22);

    auto* header = Stack::column(4);
    m_avatar = new Avatar(QString(), 64, page);
    header->addWidget(m_avatar, 0, Qt::AlignHCenter);
    header->addSpacing(6);
    m_name = new Text(QString(), CorvaneType::smallTitle(), page);
    header->addWidget(m_name, 0, Qt::AlignHCenter);
    m_email = new Text(QString(), CorvaneType::caption(), page);
    m_email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    header->addWidget(m_email, 0, Qt::AlignHCenter);
    stack->addLayout(header);

    m_gridHolder = new QWidget(page);
    m_gridHolder->setFixedWidth(kGridWidth);
    m_grid = new QGridLayout(m_gridHolder);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(12);
    // The value column takes the width that the labels and actions leave over, which is the room
    // its texts wrap in.
    m_grid->setColumnStretch(1, 1);
    // The names are the keys of m_rows, and apply() looks up the same four. Change them in both
    // places: operator[] on a missing key would insert a Row without widgets, and showRow() uses
    // its pointers unchecked.
    for (const QString& name : {QStringLiteral("plan"), QStringLiteral("team"), QStringLiteral("twoFactor"),
                                QStringLiteral("devices")})
        addRow(name);
    stack->addWidget(m_gridHolder, 0, Qt::AlignHCenter);

    auto* buttons = Stack::row(8);
    buttons->addStretch(1);
    auto* openAccount =
        new CorvaneVPNButton(QStringLiteral("openAccount"), tr("Open Account"), {Variant::outline, 32}, page);
    connect(openAccount, &QAbstractButton::clicked, this,
            [this] { open(NotificationDestination::screen(Screen::user)); });
    buttons->addWidget(openAccount);
    auto* signOut =
        new CorvaneVPNButton(QStringLiteral("signOut"), tr("Sign Out"), {Variant::outline, 32}, page);
    connect(signOut, &QAbstractButton::clicked, this, &AccountSettingsPage::confirmSignOut);
    buttons->addWidget(signOut);
    buttons->addStretch(1);
    stack->addLayout(buttons);
    return page;
}

void AccountSettingsPage::addRow(const QString& name) {
    // Rows stack in the order of the calls. QGridLayout counts one row even when it is empty, so
    // the four lines land on rows 1 to 4 and row 0 stays empty.
    const int line = m_grid->rowCount();
    Row row;
    row.label = new Text(QString(), CorvaneType::compactValue(), m_gridHolder);
    m_grid->addWidget(row.label, line, 0, Qt::AlignRight | Qt::AlignTop);
    auto* values = Stack::column(2);
    row.value = new Text(QString(), CorvaneType::keyValue().wrapping(), m_gridHolder);
    // The name also identifies the widgets: "plan" gives "planValue" here and "planAction" for the
    // button.
    row.value->setObjectName(name + QStringLiteral("Value"));
    row.value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    values->addWidget(row.value);
    row.detail = new Text(QString(), CorvaneType::caption().wrapping(), m_gridHolder);
    values->addWidget(row.detail);
    m_grid->addLayout(values, line, 1, Qt::AlignTop);
    row.action = new CorvaneVPNButton(name + QStringLiteral("Action"), QString(), {Variant::outline, 30},
                                      m_gridHolder);
    // Captures the name, not the row: the local Row is copied into the hash at the end, and
    // showRow() later changes the effect of that copy. Looking it up at the click finds the
    // current one.
    connect(row.action, &QAbstractButton::clicked, this, [this, name] {
        if (const std::optional<SettingsDecisions::RowAction>& effect = m_rows[name].effect)
            run(*effect);
    });
    m_grid->addWidget(row.action, line, 2, Qt::AlignRight | Qt::AlignTop);
    m_rows.insert(name, row);
}

// Without a value the whole line is hidden. With one, the label and value show, and the detail and
// the button appear just when they are given.
void AccountSettingsPage::showRow(Row& row, const std::optional<AccountRowShown>& shown) {
    row.label->setVisible(shown.has_value());
    row.value->setVisible(shown.has_value());
    row.detail->setVisible(shown && shown->detail);
    row.action->setVisible(shown && shown->action);
    // Changes together with the button's visibility, so an action from an earlier account state
    // isn't left behind on a row that no longer offers one.
    row.effect = shown ? shown->action : std::nullopt;
    if (!shown)
        return;
    row.label->setText(shown->label);
    row.value->setText(shown->value);
    row.detail->setText(shown->detail.value_or(QString()));
    if (shown->action)
        row.action->setText(shown->action->title);
}

// Fills the signed-in widgets in every state, even while they are hidden, so their content keeps
// up with what the screen reports.
void AccountSettingsPage::apply(const AccountShown& shown) {
    using State = AccountShown::State;
    m_launching->setVisible(shown.state == State::launching);
    m_signedOut->setVisible(shown.state == State::signedOut);
    m_signedIn->setVisible(shown.state == State::signedIn);
    m_avatar->setInitials(shown.initials);
    m_name->setText(shown.name);
    m_email->setText(shown.email);
    showRow(m_rows[QStringLiteral("plan")], shown.plan);
    showRow(m_rows[QStringLiteral("team")], shown.team);
    showRow(m_rows[QStringLiteral("twoFactor")], shown.twoFactor);
    showRow(m_rows[QStringLiteral("devices")], shown.devices);
}

// The last branch takes whatever is neither a destination nor a sheet, which is the two-factor
// setup. A new kind of effect would land there too unless it gets its own branch.
void AccountSettingsPage::run(const D::RowAction& action) {
    if (const auto* destination = std::get_if<D::OpenDestination>(&action.effect))
        open(destination->destination);
    else if (const auto* sheet = std::get_if<D::PresentSheet>(&action.effect))
        present(sheet->sheet);
    else if (m_setUpTwoFactor)
        m_setUpTwoFactor();
}

void AccountSettingsPage::open(const NotificationDestination& destination) {
    // Stored before the main window is asked for, so the destination is already waiting when the
    // window comes up.
    m_model.notifications().setPendingDestination(destination);
    if (m_openMainWindow)
        m_openMainWindow(std::nullopt);
}

// Unlike open(), nothing is stored in the model: the sheet travels in the call itself.
void AccountSettingsPage::present(const MacSheet& sheet) {
    if (m_openMainWindow)
        m_openMainWindow(sheet);
}

void AccountSettingsPage::confirmSignOut() {
    // One confirmation at a time. The QPointer turns null when the sheet is deleted, after which
    // the button works again.
    if (m_confirm)
        return;
    // The namespace is needed: inside the class the plain name finds the member function, which
    // takes no arguments. The device limit is read at the click, so the message uses the current
    // one.
    m_confirm = corvane::confirmSignOut(this, m_model, signOutMessage(m_model.devices().limit));
    m_confirm->setObjectName(QStringLiteral("signOutConfirmation"));
}

} // namespace corvane
