#pragma once

#include "Views/Main/RootScreen.h"

#include "Kit/Support/TimerSource.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace corvane {

class AppModel;
class AppUpdateCheck;
class BillingModel;

// What the shell places around the window's content beside the two models.
struct RootEnvironment {
    // None: no update is ever required.
    AppUpdateCheck* updateCheck = nullptr;
    // Opens the settings window (the sidebar's "Settings").
    std::function<void()> openSettings;
    // Whether this copy runs from outside ~/Applications; the mover's answer unless a host says.
    std::optional<bool> outsideApplications;
    TimerSource* timers = nullptr;
};

// The whole content of the main window: on the page colour, exactly one full-window screen, chosen
// anew whenever the model's phase or the update check changes. It keeps no state of its own; a
// screen that is replaced and shown again starts afresh.
class RootView : public QWidget {
    Q_OBJECT
public:
    RootView(AppModel& model, BillingModel& billing, QWidget* parent = nullptr);
    RootView(AppModel& model, BillingModel& billing, RootEnvironment environment, QWidget* parent = nullptr);

    // Replaces what the shell placed; the screen is chosen again.
    void setEnvironment(RootEnvironment environment);

    RootScreen screen() const { return m_screen; }
    QWidget* screenWidget() const { return m_screenWidget; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();
    QWidget* build(RootScreen screen);

    AppModel& m_model;
    BillingModel& m_billing;
    RootEnvironment m_environment;
    QMetaObject::Connection m_needConnection;
    RootScreen m_screen = RootScreen::launching;
    QPointer<QWidget> m_screenWidget;
};

} // namespace corvane
