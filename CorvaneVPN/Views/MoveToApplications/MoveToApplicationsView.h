#pragma once

#include "Views/MoveToApplications/Mover.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>

class QLabel;

namespace corvane {

class CorvaneVPNButton;
class Text;
class UsageBar;

// Stands in for everything else while this copy runs from outside ~/Applications: offers to copy
// itself there (or to open the copy already there) and to quit, and says what to do by hand when
// the copy fails.
class MoveToApplicationsView : public QWidget {
    Q_OBJECT
public:
    // `plan` is what the root view found when it built the prompt; `quit` ends the application.
    MoveToApplicationsView(AppMover::Plan plan, Mover mover = Mover::live(), std::function<void()> quit = {},
                           QWidget* parent = nullptr);
    explicit MoveToApplicationsView(QWidget* parent = nullptr);

    AppMover::Plan plan() const { return m_plan; }
    bool busy() const { return m_busy; }
    bool moveFailed() const { return m_moveFailed; }
    // How much of the copy is done while a move runs, from 0 to 1.
    double progress() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refreshPlan();
    void move();
    QCoro::Task<> runMove();
    void showState();

    AppMover::Plan m_plan;
    Mover m_mover;
    std::function<void()> m_quit;
    bool m_busy = false;
    bool m_moveFailed = false;
    bool m_shownOnce = false;
    Text* m_explanation;
    CorvaneVPNButton* m_main;
    UsageBar* m_progress;
    Text* m_failure;
};

} // namespace corvane
