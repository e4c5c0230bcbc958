#pragma once

#include <QWidget>

#include <memory>

class QComboBox;

namespace corvane {

class AppModel;
class LoginItem;
class Preferences;
class SettingCheckbox;
class Text;

// General settings: login, menu bar, notifications, data usage, theme, the taskbar icon and crash
// reports. Each change is stored, then its effect applied; opening the page applies nothing.
class GeneralSettingsPage : public QWidget {
    Q_OBJECT
public:
    GeneralSettingsPage(AppModel& model, QWidget* parent = nullptr);
    GeneralSettingsPage(AppModel& model, std::unique_ptr<LoginItem> loginItem, QWidget* parent = nullptr);
    ~GeneralSettingsPage() override;

    Text* loginFailure() const { return m_loginFailure; }

private:
    void refresh();
    void setOpenAtLogin(bool on);
    void setCrashReports(bool on);

    AppModel& m_model;
    Preferences& m_preferences;
    std::unique_ptr<LoginItem> m_loginItem;
    SettingCheckbox* m_openAtLogin;
    SettingCheckbox* m_menuBar;
    SettingCheckbox* m_notifications;
    SettingCheckbox* m_hideDataUsage;
    QComboBox* m_theme;
    SettingCheckbox* m_hideDock;
    SettingCheckbox* m_crashReports;
    Text* m_loginFailure;
};

} // namespace corvane
