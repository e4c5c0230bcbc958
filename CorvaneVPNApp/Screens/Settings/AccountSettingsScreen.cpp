/*
 * Builds the account summary as one AccountShown whenever the application model announces a
 * change. The value is filled aside and assigned once, so a view gets at most one accountChanged
 * for an update and never sees the name of one state beside the rows of another.
 */
#include "Screens/Settings/AccountSettingsScreen.h"

#include "Model/AppModel.h"

#include <QCoreApplication>

namespace corvane {

namespace D = SettingsDecisions;

AccountSettingsScreen::AccountSettingsScreen(AppModel& model, QObject* parent)
    : ScreenModel(parent), m_model(model) {
    follow(&model);
    updateNow();
}

void AccountSettingsScreen::update() {
    AccountShown shown;
    const std::optional<User>& user = m_model.user();
    if (!user) {
        // The phase counts only without a user: one already known during launch shows as signed
        // in. The other fields keep their defaults, so nothing of a previous user remains.
        shown.state = m_model.phase() == AppModel::Phase::launching ? AccountShown::State::launching
                                                                    : AccountShown::State::signedOut;
        m_account = shown;
        return;
    }
    shown.state = AccountShown::State::signedIn;
    shown.name = user->name;
    shown.email = user->email;
    shown.initials = user->initials();
    const std::optional<Subscription>& subscription = m_model.subscription();
    const std::optional<Subscription> lapsed = m_model.lapsedSubscription();
    // Access alone decides whether there is a plan row; a lapsed subscription without access shows
    // none, and otherwise only shapes the text and the action.
    if (const std::optional<Access>& access = m_model.access())
        shown.plan =
            AccountRowShown{QStringLiteral("Plan"), D::planText(access, subscription, lapsed), std::nullopt,
                            D::planAction(subscription, m_model.accessActive(), m_model.isFree(), lapsed)};
    const QList<Team>& teams = m_model.teams();
    if (const std::optional<QString> team = D::teamText(teams))
        shown.team = AccountRowShown{D::teamLabel(teams), *team, std::nullopt, D::teamAction(teams)};
    const std::optional<MfaOverview>& mfa = m_model.mfa();
    // This row is there for every signed-in user; an overview not yet held goes on as an empty
    // optional.
    shown.twoFactor = AccountRowShown{QStringLiteral("Two-factor"), D::twoFactorText(mfa), std::nullopt,
                                      D::twoFactorAction(mfa)};
    const DeviceList& devices = m_model.devices();
    shown.devices =
        AccountRowShown{QStringLiteral("Devices"), D::devicesText(devices.used, devices.limit),
                        m_model.thisDevice() ? std::optional<QString>(QCoreApplication::translate(
                                                   "AccountSettingsPage", "Including this computer"))
                                             : std::nullopt,
                        D::RowAction{QStringLiteral("Manage"),
                                     D::OpenDestination{NotificationDestination::screen(Screen::devices)}}};
    m_account = shown;
}

} // namespace corvane
