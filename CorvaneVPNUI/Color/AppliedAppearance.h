#pragma once

#include "Color/ColorScheme.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace corvane {

namespace platform {
class SystemAppearance;
}

// The appearance the application draws in: a scheme applied to the whole application, or none to
// follow the desktop. Every light/dark colour resolves against it; a change of the applied scheme or
// of the desktop's preference redraws every open window.
class AppliedAppearance : public QObject {
    Q_OBJECT
public:
    // The application's appearance, following the desktop through the session bus. First used on
    // the GUI thread (colours are resolved while drawing).
    static AppliedAppearance& shared();

    explicit AppliedAppearance(std::unique_ptr<platform::SystemAppearance> system, QObject* parent = nullptr);
    ~AppliedAppearance() override;

    // A scheme, or none to follow the desktop.
    void apply(std::optional<ColorScheme> scheme);
    std::optional<ColorScheme> applied() const { return m_applied; }

    // Before a first window shows: where the scheme follows the desktop, waits at most `limit` for
    // the desktop's answer, so that the window's first frame is drawn in it and not light.
    void awaitDesktop(std::chrono::milliseconds limit);

    // The scheme colours resolve to now; safe to read on any thread.
    ColorScheme scheme() const { return m_scheme.load(std::memory_order_relaxed); }
    // Where the desktop's preference comes from.
    const platform::SystemAppearance& system() const { return *m_system; }

Q_SIGNALS:
    void schemeChanged(ColorScheme scheme);

private:
    void update();

    std::unique_ptr<platform::SystemAppearance> m_system;
    std::optional<ColorScheme> m_applied;
    std::atomic<ColorScheme> m_scheme{ColorScheme::light};
};

} // namespace corvane
