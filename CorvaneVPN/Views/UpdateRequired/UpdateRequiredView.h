#pragma once

#include <QWidget>

namespace corvane::platform {
class Bundle;
}

namespace corvane {

class AppModel;
class AppUpdateCheck;
class CorvaneVPNButton;
class UpdateRequiredScreen;

// Stands in for the application's content while the service no longer accepts this build: says
// why, offers the update and a new check, as its screen decides; made once and updated in place.
// The containers drop it once a check accepts the build.
class UpdateRequiredView : public QWidget {
    Q_OBJECT
public:
    // `bundle` names the update feed and the version; the main bundle when none.
    UpdateRequiredView(AppModel& model, AppUpdateCheck& updateCheck, QWidget* parent = nullptr,
                       const platform::Bundle* bundle = nullptr);

    UpdateRequiredScreen& screen() const { return *m_screen; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    UpdateRequiredScreen* m_screen;
    CorvaneVPNButton* m_update;
};

} // namespace corvane
