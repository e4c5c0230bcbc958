#include "Views/Settings/AccountSettingsPage.h"

#include "Kit/Sheet/PageSheet.h"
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
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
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
    for (auto changed : {&AppModel::userChanged, &AppModel::phaseChanged, &AppModel::accessChanged,
                         &AppModel::subscriptionChanged, &AppModel::teamsChanged, &AppModel::mfaChanged,
                         &AppModel::devicesChanged, &AppModel::deviceIDChanged})
        connect(&model, changed, this, &AccountSettingsPage::rebuild);
    rebuild();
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
    if (m_model.user())
        m_content = signedIn();
    else if (m_model.phase() == AppModel::Phase::launching)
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
    stack->addWidget(new Text(tr("Not Signed In"), TextStyle::corvane(13, Font::Weight::semibold), prompt), 0,
                     Qt::AlignHCenter);
    stack->addWidget(new Text(tr("Sign in to connect this computer and see your profile here."),
                              TextStyle::corvane(12, Font::Weight::regular, P::mutedForeground), prompt),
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
    const User& user = *m_model.user();
    auto* page = new QWidget(this);
    auto* stack = Stack::vertical(page, 22);

    auto* header = Stack::column(4);
    auto* avatar = new Avatar(user.initials(), 64, page);
    header->addWidget(avatar, 0, Qt::AlignHCenter);
    header->addSpacing(6);
    header->addWidget(new Text(user.name, TextStyle::corvane(13, Font::Weight::semibold), page), 0,
                      Qt::AlignHCenter);
    auto* email =
        new Text(user.email, TextStyle::corvane(12, Font::Weight::regular, P::mutedForeground), page);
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
        grid->addWidget(new Text(label, TextStyle::corvane(13, Font::Weight::medium), gridHolder), row, 0,
                        Qt::AlignRight | Qt::AlignTop);
        auto* values = Stack::column(2);
        auto* valueText =
            new Text(value, TextStyle::corvane(13, Font::Weight::regular).wrapping(), gridHolder);
        valueText->setObjectName(name + QStringLiteral("Value"));
        valueText->setTextInteractionFlags(Qt::TextSelectableByMouse);
        values->addWidget(valueText);
        if (detail)
            values->addWidget(new Text(
                *detail, TextStyle::corvane(12, Font::Weight::regular, P::mutedForeground).wrapping(),
                gridHolder));
        grid->addLayout(values, row, 1, Qt::AlignTop);
        if (action) {
            auto* button = new CorvaneVPNButton(name + QStringLiteral("Action"), action->title,
                                                {Variant::outline, 30}, gridHolder);
            connect(button, &QAbstractButton::clicked, this, [this, action = *action] { run(action); });
            grid->addWidget(button, row, 2, Qt::AlignRight | Qt::AlignTop);
        }
        ++row;
    };

    const bool isFree = m_model.isFree();
    if (m_model.access())
        addRow(QStringLiteral("plan"), QStringLiteral("Plan"),
               D::planText(m_model.access(), m_model.subscription(), m_model.lapsedSubscription()),
               std::nullopt,
               D::planAction(m_model.subscription(), m_model.accessActive(), isFree,
                             m_model.lapsedSubscription()));
    if (const auto team = D::teamText(m_model.teams()))
        addRow(QStringLiteral("team"), D::teamLabel(m_model.teams()), *team, std::nullopt,
               D::teamAction(m_model.teams()));
    addRow(QStringLiteral("twoFactor"), QStringLiteral("Two-factor"), D::twoFactorText(m_model.mfa()),
           std::nullopt, D::twoFactorAction(m_model.mfa()));
    addRow(QStringLiteral("devices"), QStringLiteral("Devices"),
           D::devicesText(m_model.devices().used, m_model.devices().limit),
           m_model.thisDevice() ? std::optional<QString>(tr("Including this computer")) : std::nullopt,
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
