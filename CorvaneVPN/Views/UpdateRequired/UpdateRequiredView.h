#pragma once

#include <QCoroTask>
#include <QWidget>

namespace corvane::platform {
class Bundle;
}

namespace corvane {

class AppModel;
class AppUpdateCheck;
class CorvaneVPNButton;
class PageReads;

// Stands in for the application's content while the service no longer accepts this build: says
// why, offers the update and a new check. The containers drop it once a check accepts the build.
class UpdateRequiredView : public QWidget {
    Q_OBJECT
public:
    // `bundle` names the update feed and the version; the main bundle when none.
    UpdateRequiredView(AppModel& model, AppUpdateCheck& updateCheck, QWidget* parent = nullptr,
                       const platform::Bundle* bundle = nullptr);

    bool checking() const { return m_checking; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void update();
    void checkAgain();
    QCoro::Task<> runCheck();

    AppModel& m_model;
    AppUpdateCheck& m_updateCheck;
    const platform::Bundle& m_bundle;
    bool m_checking = false;
    CorvaneVPNButton* m_update;
    CorvaneVPNButton* m_check;
    PageReads* m_reads = nullptr;
};

} // namespace corvane
