#pragma once

#include <QSize>
#include <QWidget>

#include <functional>

class QMenuBar;

namespace corvane {

class AppDelegate;
class AppModel;
class WindowActions;

// The one main window: a fixed range of sizes, never full screen. When its content is shown it
// hands its open actions to the shared window actions and tells the presence rule.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kDefaultSize{880, 600};
    static constexpr QSize kMinimumSize{840, 560};
    static constexpr QSize kMaximumSize{1180, 860};

    // `openSettings` opens the settings window; `content` is the root view.
    MainWindow(AppDelegate& delegate, AppModel& model, WindowActions& windows,
               std::function<void()> openSettings, QWidget* content, QWidget* parent = nullptr);
    ~MainWindow() override;

    QWidget* content() const { return m_content; }
    QMenuBar* menuBar() const { return m_menuBar; }
    // Shows the window, or brings the shown one forward.
    void present();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    AppDelegate& m_delegate;
    AppModel& m_model;
    WindowActions& m_windows;
    std::function<void()> m_openSettings;
    QWidget* m_content;
    QMenuBar* m_menuBar;
};

} // namespace corvane
