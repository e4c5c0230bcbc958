#include "Views/Settings/GeneralSettingsPage.h"

#include "Views/Common/MainWindowPresence.h"
#include "Views/Common/SettingRows.h"
#include "Views/Settings/LoginItem.h"
#include "Views/Settings/SettingsDecisions.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Shell/CrashReporting.h"

#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Text/Text.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

GeneralSettingsPage::GeneralSettingsPage(AppModel& model, QWidget* parent)
    : GeneralSettingsPage(model, std::make_unique<AutostartLoginItem>(), parent) {}

GeneralSettingsPage::GeneralSettingsPage(AppModel& model, std::unique_ptr<LoginItem> loginItem,
                                         QWidget* parent)
    : QWidget(parent), m_model(model), m_preferences(model.preferences()), m_loginItem(std::move(loginItem)) {
    setObjectName(QStringLiteral("generalSettings"));
    auto* outer = Stack::vertical(this, 0);
    auto* grid = new SettingsGrid(this);
    outer->addWidget(grid, 0, Qt::AlignHCenter | Qt::AlignTop);
    outer->addStretch(1);
    Preferences& prefs = m_preferences;
    // What happens at login is the desktop's autostart entry: the box and the preference show
    // it. A fresh start has none, so the box starts unticked; only the person writes the entry.
    prefs.setOpenAtLogin(m_loginItem->isEnabled());

    QVBoxLayout* general = grid->addSection(tr("General"));
    m_openAtLogin =
        new SettingCheckbox(QStringLiteral("openAtLogin"), QStringLiteral("Launch CorvaneVPN at login"),
                            std::nullopt, prefs.openAtLogin(), this);
    connect(m_openAtLogin, &SettingCheckbox::toggled, this, &GeneralSettingsPage::setOpenAtLogin);
    general->addWidget(m_openAtLogin);
    m_loginFailure =
        new Text(QString(), TextStyle::corvane(12, Font::Weight::regular, P::coral).wrapping(), this);
    m_loginFailure->setObjectName(QStringLiteral("loginFailure"));
    m_loginFailure->hide();
    general->addWidget(m_loginFailure);
    m_menuBar = new SettingCheckbox(QStringLiteral("showInMenuBar"), QStringLiteral("Show in menu bar"),
                                    QStringLiteral("Quick connect and status from the menu bar."),
                                    prefs.showInMenuBar(), this);
    connect(m_menuBar, &SettingCheckbox::toggled, &prefs, &Preferences::setShowInMenuBar);
    general->addWidget(m_menuBar);
    m_notifications = new SettingCheckbox(
        QStringLiteral("notifications"), QStringLiteral("Notifications"),
        QStringLiteral("Tell me when the VPN connects, drops or reconnects."), prefs.notifications(), this);
    connect(m_notifications, &SettingCheckbox::toggled, this, [this](bool on) {
        m_preferences.setNotifications(on);
        if (on)
            m_model.askNotificationPermission();
    });
    general->addWidget(m_notifications);
    m_hideDataUsage = new SettingCheckbox(
        QStringLiteral("hideDataUsage"), QStringLiteral("Hide data usage"),
        QStringLiteral("On Connect and in the menu bar. Always shows when you're low on data."),
        prefs.hideDataUsage(), this);
    connect(m_hideDataUsage, &SettingCheckbox::toggled, &prefs, &Preferences::setHideDataUsage);
    general->addWidget(m_hideDataUsage);

    QVBoxLayout* theme = grid->addSection(tr("Theme"));
    m_theme = settingMenu(QStringLiteral("theme"), tr("Theme"), this);
    m_theme->addItem(tr("System"), int(Appearance::system));
    m_theme->addItem(tr("Light"), int(Appearance::light));
    m_theme->addItem(tr("Dark"), int(Appearance::dark));
    m_theme->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_theme, &QComboBox::activated, this, [this](int index) {
        const auto appearance = Appearance(m_theme->itemData(index).toInt());
        m_preferences.setAppearance(appearance);
        AppliedAppearance::shared().apply(SettingsDecisions::appliedScheme(appearance));
    });
    theme->addWidget(m_theme, 0, Qt::AlignLeft);

    QVBoxLayout* window = grid->addSection(tr("Window"));
    m_hideDock = new SettingCheckbox(QStringLiteral("hideDockIcon"), QStringLiteral("Hide taskbar icon"),
                                     QStringLiteral("Hide the taskbar icon when the window is closed."),
                                     !prefs.showInDock(), this);
    connect(m_hideDock, &SettingCheckbox::toggled, this,
            [this](bool hide) { m_preferences.setShowInDock(!hide); });
    window->addWidget(m_hideDock);

    QVBoxLayout* privacy = grid->addSection(tr("Privacy"));
    m_crashReports = new SettingCheckbox(
        QStringLiteral("crashReports"), QStringLiteral("Send anonymous crash reports"),
        QStringLiteral("No personal, IP or browsing data is included."), prefs.crashReports(), this);
    connect(m_crashReports, &SettingCheckbox::toggled, this, &GeneralSettingsPage::setCrashReports);
    privacy->addWidget(m_crashReports);

    for (auto changed : {&Preferences::openAtLoginChanged, &Preferences::showInMenuBarChanged,
                         &Preferences::notificationsChanged, &Preferences::hideDataUsageChanged,
                         &Preferences::appearanceChanged, &Preferences::showInDockChanged,
                         &Preferences::crashReportsChanged})
        connect(&prefs, changed, this, &GeneralSettingsPage::refresh);
    connect(&model, &AppModel::accessChanged, this, &GeneralSettingsPage::refresh);
    // The taskbar entry follows the two settings at once.
    for (auto changed : {&Preferences::showInMenuBarChanged, &Preferences::showInDockChanged})
        connect(&prefs, changed, this, [&prefs] { MainWindowPresence::updateActivationPolicy(prefs); });
    refresh();
}

GeneralSettingsPage::~GeneralSettingsPage() = default;

void GeneralSettingsPage::refresh() {
    const Preferences& prefs = m_preferences;
    m_openAtLogin->setOn(prefs.openAtLogin());
    m_menuBar->setOn(prefs.showInMenuBar());
    m_notifications->setOn(prefs.notifications());
    m_hideDataUsage->setOn(prefs.hideDataUsage());
    m_hideDataUsage->setVisible(SettingsDecisions::showsHideDataUsage(m_model.isFree()));
    m_theme->setCurrentIndex(m_theme->findData(int(prefs.appearance())));
    m_hideDock->setOn(!prefs.showInDock());
    m_crashReports->setOn(prefs.crashReports());
}

void GeneralSettingsPage::setOpenAtLogin(bool on) {
    // The checkbox and the preference end on what the desktop really does.
    bool failed = false;
    try {
        m_loginItem->setEnabled(on);
    } catch (const LoginItemError&) {
        failed = true;
    }
    const bool real = failed ? m_loginItem->isEnabled() : on;
    m_loginFailure->setText(SettingsDecisions::loginItemFailure());
    m_loginFailure->setVisible(failed);
    m_preferences.setOpenAtLogin(real);
    m_openAtLogin->setOn(real);
}

void GeneralSettingsPage::setCrashReports(bool on) {
    m_preferences.setCrashReports(on);
    if (on)
        startCrashReporting();
    else
        stopCrashReporting();
}

} // namespace corvane
