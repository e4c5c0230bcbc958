#pragma once

#include <QWidget>

namespace corvane {

class MenuBarScreen;
class Text;
class ToggleSwitch;

// The first item of the status-bar menu: the product name, what the connection is doing or what
// stands in its way, and a switch that connects and disconnects. It follows its screen while open.
class MenuHeader : public QWidget {
    Q_OBJECT
public:
    explicit MenuHeader(MenuBarScreen& screen, QWidget* parent = nullptr);

    Text* line() const { return m_line; }
    ToggleSwitch* toggle() const { return m_switch; }

    static constexpr int kWidth = 280;

private:
    Text* m_line;
    ToggleSwitch* m_switch;
};

} // namespace corvane
