#pragma once

#include "Notifications/Screen.h"

#include <optional>

namespace corvane {

// What the main window shows: one of the model's screens, or the invite page, which is no screen.
class MainPage {
public:
    static MainPage screen(Screen screen) { return MainPage(screen); }
    static MainPage invite() { return MainPage(std::nullopt); }

    bool isInvite() const { return !m_screen; }
    // The screen; none for the invite page.
    std::optional<Screen> screenValue() const { return m_screen; }

    bool operator==(const MainPage&) const = default;

private:
    explicit MainPage(std::optional<Screen> screen) : m_screen(screen) {}

    std::optional<Screen> m_screen;
};

} // namespace corvane
