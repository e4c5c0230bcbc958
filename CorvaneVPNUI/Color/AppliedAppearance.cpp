/*
 * Keeps one effective scheme from two inputs, the applied scheme and the desktop's preference.
 * Either input changing leads to update(), which publishes the result in an atomic, then signals
 * and repaints.
 */
#include "Color/AppliedAppearance.h"

#include "Appearance/SystemAppearance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QWidget>

namespace corvane {

AppliedAppearance& AppliedAppearance::shared() {
    static auto* appearance =
        new AppliedAppearance(std::make_unique<platform::SystemAppearance>(QDBusConnection::sessionBus()));
    return *appearance;
}

AppliedAppearance::AppliedAppearance(std::unique_ptr<platform::SystemAppearance> system, QObject* parent)
    : QObject(parent), m_system(std::move(system)) {
    connect(m_system.get(), &platform::SystemAppearance::prefersDarkChanged, this,
            &AppliedAppearance::update);
    // The stored scheme starts as light, so only a dark desktop changes it here.
    update();
}

AppliedAppearance::~AppliedAppearance() = default;

void AppliedAppearance::apply(std::optional<ColorScheme> scheme) {
    m_applied = scheme;
    update();
}

void AppliedAppearance::awaitDesktop(std::chrono::milliseconds limit) {
    // An applied scheme overrides the desktop, so its answer would change nothing.
    if (!m_applied)
        m_system->waitForPreference(limit);
}

void AppliedAppearance::update() {
    const ColorScheme scheme =
        m_applied.value_or(m_system->prefersDark() ? ColorScheme::dark : ColorScheme::light);
    // Stored before the signal, because slots such as ForegroundBinding::apply read scheme() back;
    // an unchanged result ends here without a repaint.
    if (m_scheme.exchange(scheme) == scheme)
        return;
    Q_EMIT schemeChanged(scheme);
    // Widgets resolve their colours while painting, so a repaint is all a change needs.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        for (QWidget* widget : QApplication::allWidgets())
            widget->update();
    }
}

} // namespace corvane
