#pragma once

#include <QWidget>

#include <functional>

namespace corvane {

class AppModel;
class CurrentPageStack;

class AppUpdateCheck;

// The settings window. While the service requires a newer build it shows the update-required
// screen at a fixed size instead of the settings.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kUpdateRequiredSize{560, 420};

    // `makeSettings` builds the settings content, once, on the first showing that needs it: a
    // window that is never opened never builds it.
    SettingsWindow(AppModel& model, AppUpdateCheck& updateCheck,
                   std::function<QWidget*(QWidget* parent)> makeSettings, QWidget* parent = nullptr);

    void present();
    // What the window shows now; built on demand.
    QWidget* currentContent() const;
    bool showsUpdateRequired() const;
    void setVisible(bool visible) override;

private:
    void follow();
    void showSettings();

    AppModel& m_model;
    AppUpdateCheck& m_updateCheck;
    std::function<QWidget*(QWidget*)> m_makeSettings;
    CurrentPageStack* m_stack;
    QWidget* m_settings = nullptr;
    QWidget* m_updateRequired = nullptr;
};

} // namespace corvane
