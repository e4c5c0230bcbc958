#include "Views/Settings/AccountSettingsPage.h"

#include "Kit/Sheet/PageSheet.h"
#include "Views/Common/ModelValues.h"
#include "Views/TwoFactor/TwoFactorSetupView.h"

#include "Model/AppModel.h"
#include "Notifications/NotificationsModel.h"

#include "Tasks/Launch.h"

#include "Color/Palette.h"
#include "Kit/Compose/StateContainer.h"
#include "Kit/Controls/Button.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Avatar.h"
#include "Kit/Sheet/Confirm.h"
#include "Kit/Support/PageReads.h"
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
    : QWidget(parent), m_model(model), m_openMainWindow(std::move(openMainWindow)) {
    setObjectName(QStringLiteral("accountSettings"));
    setFixedHeight(kHeight);
    Stack::vertical(this, 0, {0, 28, 0, 28});
    m_setupSheet = new PageSheet(this);
    m_setUpTwoFactor = [this] {
        m_setupSheet->present(new TwoFactorSetupView(m_model, TwoFactorSetupStep::choose()));
    };
    m_reads = new PageReads(this, [this] { rebuild(); });
    m_reads->refreshNow();
}

void AccountSettingsPage::setTwoFactorSetup(std::function<void()> setUp) {
    m_setUpTwoFactor = std::move(setUp);
}

void AccountSettingsPage::rebuild() {
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    if ((*m_reads)(m_model, AppValues::user))
        m_content = signedIn();
    else if ((*m_reads)(m_model, AppValues::phase) == AppModel::Phase::launching)
        m_content = launching();
    else
        m_content = signedOut();
    static_cast<QVBoxLayout*>(layout())->addWidget(m_content, 1, Qt::AlignCenter);
}

QWidget* AccountSettingsPage::launching() {
    return new LoadingIndicator(this);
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
    connect(signIn, &QAbstractButton::clicked, this, [this] {
        if (m_openMainWindow)
            m_openMainWindow(std::nullopt);
    });
    stack->addSpacing(6);
    stack->addWidget(signIn, 0, Qt::AlignHCenter);
    return prompt;
}

QWidget* AccountSettingsPage::signedIn() {
    const User& user = *(*m_reads)(m_model, AppValues::user);
    auto* page = new QWidget(this);
    auto* stack = Stack::vertical(page, 22);

    auto* header = Stack::column(4);
    auto* avatar = new Avatar(user.initials(), 64, page);
    header->addWidget(avatar, 0, Qt::AlignHCenter);
    header->addSpacing(6);
    header->addWidget(new Text(user.name, CorvaneType::smallTitle(), page), 0, Qt::AlignHCenter);
    auto* email = new Text(user.email, CorvaneType::caption(), page);
    email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    header->addWidget(email, 0, Qt::AlignHCenter);
    stack->addLayout(header);

    auto* gridHolder = new QWidget(page);
    gridHolder->setFixedWidth(kGridWidth);
    auto* grid = new QGridLayout(gridHolder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->setColumnStretch(1, 1);
    int row = 0;
    const auto addRow = [&](const QString& name, const QString& label, const QString& value,
                            std::optional<QString> detail, std::optional<D::RowAction> action) {
        grid->addWidget(new Text(label, CorvaneType::compactValue(), gridHolder), row, 0,
                        Qt::AlignRight | Qt::AlignTop);
        auto* values = Stack::column(2);
        auto* valueText = new Text(value, CorvaneType::keyValue().wrapping(), gridHolder);
        valueText->setObjectName(name + QStringLiteral("Value"));
        valueText->setTextInteractionFlags(Qt::TextSelectableByMouse);
        values->addWidget(valueText);
        if (detail)
            values->addWidget(new Text(*detail, CorvaneType::caption().wrapping(), gridHolder));
        grid->addLayout(values, row, 1, Qt::AlignTop);
        if (action) {
            auto* button = new CorvaneVPNButton(name + QStringLiteral("Action"), action->title,
                                                {Variant::outline, 30}, gridHolder);
            connect(button, &QAbstractButton::clicked, this, [this, action = *action] { run(action); });
            grid->addWidget(button, row, 2, Qt::AlignRight | Qt::AlignTop);
        }
        ++row;
    };

    PageReads& read = *m_reads;
    const bool isFree = read(m_model, AppValues::isFree);
    const std::optional<Subscription>& subscription = read(m_model, AppValues::subscription);
    const std::optional<Subscription> lapsed = read(m_model, AppValues::lapsedSubscription);
    if (const std::optional<Access>& access = read(m_model, AppValues::access))
        addRow(QStringLiteral("plan"), QStringLiteral("Plan"), D::planText(access, subscription, lapsed),
               std::nullopt,
               D::planAction(subscription, read(m_model, AppValues::accessActive), isFree, lapsed));
    const QList<Team>& teams = read(m_model, AppValues::teams);
    if (const auto team = D::teamText(teams))
        addRow(QStringLiteral("team"), D::teamLabel(teams), *team, std::nullopt, D::teamAction(teams));
    const std::optional<MfaOverview>& mfa = read(m_model, AppValues::mfa);
    addRow(QStringLiteral("twoFactor"), QStringLiteral("Two-factor"), D::twoFactorText(mfa), std::nullopt,
           D::twoFactorAction(mfa));
    const DeviceList& devices = read(m_model, AppValues::devices);
    addRow(QStringLiteral("devices"), QStringLiteral("Devices"), D::devicesText(devices.used, devices.limit),
           read(m_model, AppValues::thisDevice) ? std::optional<QString>(tr("Including this computer"))
                                                : std::nullopt,
           D::RowAction{QStringLiteral("Manage"),
                        D::OpenDestination{NotificationDestination::screen(Screen::devices)}});
    stack->addWidget(gridHolder, 0, Qt::AlignHCenter);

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

void AccountSettingsPage::run(const D::RowAction& action) {
    if (const auto* destination = std::get_if<D::OpenDestination>(&action.effect))
        open(destination->destination);
    else if (const auto* sheet = std::get_if<D::PresentSheet>(&action.effect))
        present(sheet->sheet);
    else if (m_setUpTwoFactor)
        m_setUpTwoFactor();
}

void AccountSettingsPage::open(const NotificationDestination& destination) {
    m_model.notifications().setPendingDestination(destination);
    if (m_openMainWindow)
        m_openMainWindow(std::nullopt);
}

void AccountSettingsPage::present(const MacSheet& sheet) {
    if (m_openMainWindow)
        m_openMainWindow(sheet);
}

void AccountSettingsPage::confirmSignOut() {
    if (m_confirm)
        return;
    auto signOut = [this] { launch(m_model.signOut(), &m_model); };
    m_confirm = confirm(
        this, {.title = tr("Sign out of this computer?"),
               .message = D::signOutMessage(m_model.devices().limit),
               .choices = {{QStringLiteral("confirmSignOut"), tr("Sign Out"), true, std::move(signOut)}},
               .defaultChoice = -1});
    m_confirm->setObjectName(QStringLiteral("signOutConfirmation"));
}

} // namespace corvane
