#pragma once

#include "Views/Sheets/OpenMainWindow.h"

#include <QWidget>

#include <functional>

namespace corvane {

class AboutSettingsScreen;
class AppModel;
class CorvaneVPNButton;
class SettingCheckbox;
class Sheet;
class Text;

namespace platform {
class Bundle;
}

// The About tab: name and version, the legal links and the service status, the signed updater's
// check (with the beta feed when the bundle names one), help, licences, the protection sheets and
// the legal footer.
class AboutSettingsPage : public QWidget {
    Q_OBJECT
public:
    AboutSettingsPage(AppModel& model, OpenMainWindow openMainWindow, QWidget* parent = nullptr);
    // Reads the version, server label, beta feed and copyright from the given bundle (tests).
    AboutSettingsPage(AppModel& model, OpenMainWindow openMainWindow, const platform::Bundle& bundle,
                      QWidget* parent = nullptr);

    // How "Open-Source Licences" shows the licences; the shell gives it (the sheet is another area's).
    void setShowLicences(std::function<void()> show);

    CorvaneVPNButton* updateButton() const { return m_update; }

private:
    void present(const class MacSheet& sheet);

    AppModel& m_model;
    OpenMainWindow m_openMainWindow;
    std::function<void()> m_showLicences;
    const platform::Bundle& m_bundle;
    QWidget* m_updateRow;
    CorvaneVPNButton* m_update;
    SettingCheckbox* m_beta;
    QWidget* m_protectionRow;
    AboutSettingsScreen* m_screen;
    // The protection sheets, one at a time.
    Sheet* m_protectionSheet;
};

} // namespace corvane
