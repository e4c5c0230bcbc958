#pragma once

#include "Screens/ScreenModel.h"

#include <QPointer>
#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;

// Whether an update check can be started, and what the last one found.
struct AboutUpdateShown {
    bool canCheck = false;
    // The version the last check found, for the button's title.
    std::optional<QString> readyVersion;
    bool operator==(const AboutUpdateShown&) const = default;
};

// What the About tab shows from the model: the update check and the protection rows. A version
// the updater found shows on its button at once.
class AboutSettingsScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(AboutUpdateShown updateCheck READ updateCheck NOTIFY updateCheckChanged)
    Q_PROPERTY(bool protectionShown READ protectionShown NOTIFY protectionShownChanged)
public:
    explicit AboutSettingsScreen(AppModel& model, QObject* parent = nullptr);

    AboutUpdateShown updateCheck() const { return m_updateCheck; }
    bool protectionShown() const { return m_protectionShown; }

    void checkForUpdates();

Q_SIGNALS:
    void updateCheckChanged();
    void protectionShownChanged();

private:
    void update() override;

    AppModel& m_model;
    // The updater that is an object announces a downloaded version; followed once it is there.
    QPointer<QObject> m_followedUpdater;
    Q_OBJECT_BINDABLE_PROPERTY(AboutSettingsScreen, AboutUpdateShown, m_updateCheck,
                               &AboutSettingsScreen::updateCheckChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AboutSettingsScreen, bool, m_protectionShown,
                               &AboutSettingsScreen::protectionShownChanged)
};

} // namespace corvane
