#pragma once

#include <QWidget>

namespace corvane {

class AppModel;
class Text;
class ToggleSwitch;
class WindowActions;

// The first item of the status-bar menu: the product name, what the connection is doing or what
// stands in its way, and a switch that connects and disconnects. It follows the model while open.
class MenuHeader : public QWidget {
    Q_OBJECT
public:
    MenuHeader(AppModel& model, const WindowActions& windows, QWidget* parent = nullptr);

    Text* line() const { return m_line; }
    ToggleSwitch* toggle() const { return m_switch; }

    static constexpr int kWidth = 280;

private:
    void sync();

    AppModel& m_model;
    const WindowActions& m_windows;
    Text* m_line;
    ToggleSwitch* m_switch;
};

} // namespace corvane
