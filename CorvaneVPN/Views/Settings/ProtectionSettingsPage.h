#pragma once

#include "Screens/Protection/ProtectionSettingsScreen.h"
#include "Views/Sheets/OpenMainWindow.h"

#include <QWidget>

class QComboBox;

namespace corvane {

class AppModel;
class CorvaneVPNButton;
class ListSection;
class SettingCheckbox;
class Sheet;
class Text;

// The protection tab: the ad blocker, the phishing level with a team's minimum, a 15-minute pause,
// the recent-blocks opt-in, two notes and the last outcome of a protection change (shown for six
// seconds). Made once and updated in place from its screen.
class ProtectionSettingsPage : public QWidget {
    Q_OBJECT
public:
    // `openMainWindow` shows the plans over the main window.
    explicit ProtectionSettingsPage(AppModel& model, OpenMainWindow openMainWindow = {},
                                    QWidget* parent = nullptr);

    ProtectionSettingsScreen& screen() const { return *m_screen; }
    Text* messageLine() const { return m_message; }
    bool savingLevel() const { return m_screen->savingLevel(); }
    bool savingAdFilter() const { return m_screen->savingAdFilter(); }
    // The why-blocked sheet while it shows.
    QWidget* whyBlockedSheet() const;

    static constexpr int kMessageSeconds = ProtectionSettingsScreen::kMessageSeconds;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildAdBlocker(ListSection* section);
    void buildPhishing(ListSection* section);
    void buildRecent(ListSection* section);
    void showSections(const std::optional<QString>& placeholder);
    void showAdBlocker(const AdBlockerShown& shown);
    void showLevel(const PhishingLevelShown& shown);
    void showPause(const ProtectionPauseShown& shown);
    void chooseLevel(int index);

    AppModel& m_model;
    OpenMainWindow m_openMainWindow;
    ProtectionSettingsScreen* m_screen;
    Sheet* m_whyBlocked;
    ListSection* m_placeholderSection;
    Text* m_placeholder;
    QList<ListSection*> m_protectionSections;
    ListSection* m_adBlockerSection;
    SettingCheckbox* m_adFilter;
    QWidget* m_plans;
    QComboBox* m_level;
    QList<PhishingProtection> m_offered;
    Text* m_levelCaption;
    Text* m_requiredBy;
    Text* m_downgraded;
    QWidget* m_paused;
    Text* m_pausedLine;
    QWidget* m_pauseButton;
    SettingCheckbox* m_showRecent;
    Text* m_message;
};

} // namespace corvane
