#pragma once

#include <QWidget>

#include <memory>

namespace corvane {

class AppModel;
class GeneralSettingsScreen;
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
    void setOpenAtLogin(bool on);
    void setCrashReports(bool on);

    AppModel& m_model;
    Preferences& m_preferences;
    std::unique_ptr<LoginItem> m_loginItem;
    SettingCheckbox* m_openAtLogin;
    SettingCheckbox* m_hideDataUsage;
    Text* m_loginFailure;
    GeneralSettingsScreen* m_screen;
};

} // namespace corvane
