/*
 * Ties each control of the General tab to a preference through bind(), so the preference stays the
 * one source of what a control shows. Some setters just write the preference; others also act:
 * launch at login changes the desktop's entry, notifications ask for permission, the theme is
 * applied at once, and crash reporting starts or stops. The constructor takes over the real login
 * state before it builds the controls, and connects the taskbar policy and the visibility of the
 * data usage box at the end.
 */
#include "Views/Settings/GeneralSettingsPage.h"

#include "Views/Common/MainWindowPresence.h"
#include "Views/Common/SettingRows.h"
#include "Views/Settings/LoginItem.h"
#include "Views/Settings/SettingsDecisions.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Screens/Settings/GeneralSettingsScreen.h"
#include "Screens/Settings/SettingsDecisions.h"
#include "Shell/CrashReporting.h"

#include "Color/AppliedAppearance.h"
#include "Color/Palette.h"
#include "Kit/Compose/ListSection.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Support/Binding.h"
#include "Kit/Support/Shows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

GeneralSettingsPage::GeneralSettingsPage(AppModel& model, QWidget* parent)
    : GeneralSettingsPage(model, std::make_unique<AutostartLoginItem>(), parent) {}

// Takes ownership of the login item, which setOpenAtLogin() uses for as long as the page lives.
// The model is kept by reference and must outlive the page.
GeneralSettingsPage::GeneralSettingsPage(AppModel& model, std::unique_ptr<LoginItem> loginItem,
                                         QWidget* parent)
    : QWidget(parent), m_model(model), m_preferences(model.preferences()), m_loginItem(std::move(loginItem)),
      m_screen(new GeneralSettingsScreen(model, this)) {
    setObjectName(QStringLiteral("generalSettings"));
    auto* outer = Stack::vertical(this, 0);
    auto* grid = new SettingsGrid(this);
    outer->addWidget(grid, 0, Qt::AlignHCenter | Qt::AlignTop);
    outer->addStretch(1);
    Preferences& prefs = m_preferences;
    // What happens at login is the desktop's autostart entry: the box and the preference show
    // it. A fresh start has none, so the box starts unticked; only the person writes the entry.
    prefs.setOpenAtLogin(m_loginItem->isEnabled());

    ListSection* general = grid->addSection(tr("General"));
    m_openAtLogin =
        new SettingCheckbox(QStringLiteral("openAtLogin"), QStringLiteral("Launch CorvaneVPN at login"),
                            std::nullopt, false, this);
    // The setter leads to the page's own method, not straight to the preference, because writing
    // the desktop's entry can fail and the preference must then follow the entry.
    bind(m_openAtLogin->box(), &prefs, &Preferences::openAtLoginChanged, &Preferences::openAtLogin,
         [this](Preferences&, bool on) { setOpenAtLogin(on); });
    general->addRow(m_openAtLogin);
    // Has its own row under the box and stays hidden until setOpenAtLogin() meets a failure.
    m_loginFailure = new Text(QString(), CorvaneType::caption().colored(P::coral).wrapping(), this);
    m_loginFailure->setObjectName(QStringLiteral("loginFailure"));
    m_loginFailure->hide();
    general->addRow(m_loginFailure);
    auto* menuBar =
        new SettingCheckbox(QStringLiteral("showInMenuBar"), QStringLiteral("Show in tray"),
                            QStringLiteral("Quick connect and status from the tray."), false, this);
    bind(menuBar->box(), &prefs, &Preferences::showInMenuBarChanged, &Preferences::showInMenuBar,
         &Preferences::setShowInMenuBar);
    general->addRow(menuBar);
    auto* notifications = new SettingCheckbox(
        QStringLiteral("notifications"), QStringLiteral("Notifications"),
        QStringLiteral("Tell me when the VPN connects, drops or reconnects."), false, this);
    // Permission is asked for just when the box is switched on. The preference is stored first and
    // doesn't wait for an answer.
    bind(notifications->box(), &prefs, &Preferences::notificationsChanged, &Preferences::notifications,
         [this](Preferences& preferences, bool on) {
             preferences.setNotifications(on);
             if (on)
                 m_model.askNotificationPermission();
         });
    general->addRow(notifications);
    m_hideDataUsage = new SettingCheckbox(
        QStringLiteral("hideDataUsage"), QStringLiteral("Hide data usage"),
        QStringLiteral("On Connect and in the tray menu. Always shows when you're low on data."), false,
        this);
    bind(m_hideDataUsage->box(), &prefs, &Preferences::hideDataUsageChanged, &Preferences::hideDataUsage,
         &Preferences::setHideDataUsage);
    general->addRow(m_hideDataUsage);

    ListSection* theme = grid->addSection(tr("Theme"));
    auto* themeMenu = settingMenu(QStringLiteral("theme"), tr("Theme"), this);
    // Each item carries its Appearance as data, so the stored choice doesn't depend on the
    // translated text.
    themeMenu->addItem(tr("System"), menuData(Appearance::system));
    themeMenu->addItem(tr("Light"), menuData(Appearance::light));
    themeMenu->addItem(tr("Dark"), menuData(Appearance::dark));
    themeMenu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Storing the choice alone wouldn't recolour the running application, so the setter also
    // applies the scheme.
    bind(themeMenu, &prefs, &Preferences::appearanceChanged, &Preferences::appearance,
         [](Preferences& preferences, Appearance appearance) {
             preferences.setAppearance(appearance);
             AppliedAppearance::shared().apply(SettingsDecisions::appliedScheme(appearance));
         });
    theme->addRow(themeMenu, Qt::AlignLeft);

    ListSection* window = grid->addSection(tr("Window"));
    auto* hideDock = new SettingCheckbox(
        QStringLiteral("hideDockIcon"), QStringLiteral("Hide from taskbar"),
        QStringLiteral(
            "While the main window is closed, keep CorvaneVPN's other windows out of the taskbar."),
        false, this);
    // The box says the opposite of the preference, so both directions negate: showInDock true
    // shows it unticked, and ticking it passes hide as true and stores showInDock as false.
    bind(
        hideDock->box(), &prefs, &Preferences::showInDockChanged,
        [](const Preferences& preferences) { return !preferences.showInDock(); },
        [](Preferences& preferences, bool hide) { preferences.setShowInDock(!hide); });
    window->addRow(hideDock);

    ListSection* privacy = grid->addSection(tr("Privacy"));
    auto* crashReports =
        new SettingCheckbox(QStringLiteral("crashReports"), QStringLiteral("Send anonymous crash reports"),
                            QStringLiteral("No personal, IP or browsing data is included."), false, this);
    // Goes through the page's method so that reporting itself starts or stops along with the
    // stored choice.
    bind(crashReports->box(), &prefs, &Preferences::crashReportsChanged, &Preferences::crashReports,
         [this](Preferences&, bool on) { setCrashReports(on); });
    privacy->addRow(crashReports);

    // The taskbar entry follows the two settings at once.
    for (auto changed : {&Preferences::showInMenuBarChanged, &Preferences::showInDockChanged})
        connect(&prefs, changed, this, [&prefs] { MainWindowPresence::updateActivationPolicy(prefs); });
    // Hides just the box; the stored preference keeps its value while the box is away.
    shows(m_hideDataUsage, m_screen, &GeneralSettingsScreen::hideDataUsageShownChanged,
          &GeneralSettingsScreen::hideDataUsageShown, &QWidget::setVisible);
}

// Defined here because std::unique_ptr needs the complete LoginItem type to delete it, and
// LoginItem.h is included above.
GeneralSettingsPage::~GeneralSettingsPage() = default;

// Tries the change, then stores the outcome. If ticking fails while no entry exists, on is true,
// failed becomes true, isEnabled() gives false, and false is what the preference gets. After a
// success on is taken as it is, without asking the desktop again.
void GeneralSettingsPage::setOpenAtLogin(bool on) {
    // The preference, and the box bound to it, end on what the desktop really does.
    bool failed = false;
    // Just LoginItemError counts as a failed change; another exception would leave the method
    // before the preference is touched.
    try {
        m_loginItem->setEnabled(on);
    } catch (const LoginItemError&) {
        failed = true;
    }
    const bool real = failed ? m_loginItem->isEnabled() : on;
    // The text is set on each call but shown on failure alone, so a later success also clears an
    // earlier message from view.
    m_loginFailure->setText(SettingsDecisions::loginItemFailure());
    m_loginFailure->setVisible(failed);
    m_preferences.setOpenAtLogin(real);
}

// Stores the choice and acts on it in the running application, so it needs no restart.
void GeneralSettingsPage::setCrashReports(bool on) {
    m_preferences.setCrashReports(on);
    if (on)
        startCrashReporting();
    else
        stopCrashReporting();
}

} // namespace corvane
