#pragma once

#include <QDateTime>
#include <QEvent>

#include <optional>

class QWidget;

namespace corvane {

// Values that travel down the widget tree: written on an ancestor, read by walking up the parents
// to the nearest widget that holds one. A running application never writes them; a host that
// renders views as still pictures writes them on the root.
struct EnvironmentValues {
    // True while the tree is rendered as a still picture: scrolling containers become static
    // columns and nothing moves. Default false.
    static bool isSnapshotRendering(const QWidget* widget);
    static void setSnapshotRendering(QWidget* widget, bool value);

    // The instant times and durations are measured against instead of the clock. Default none.
    static std::optional<QDateTime> fixedNow(const QWidget* widget);
    static void setFixedNow(QWidget* widget, std::optional<QDateTime> value);

    // fixedNow, or the clock's time when none is set.
    static QDateTime now(const QWidget* widget);

    // Sent to a widget and all its descendants when a value they see changed; writing an equal
    // value sends nothing. Widgets that read a value when they build themselves handle it, and
    // QEvent::ParentChange, to rebuild.
    static QEvent::Type changedEventType();
    static bool isChangeEvent(const QEvent* event);
};

// The keys under which the values are held on the widget that was given them.
inline constexpr const char* SnapshotRenderingKey = "corvane.SnapshotRenderingKey";
inline constexpr const char* FixedNowKey = "corvane.fixedNow";

} // namespace corvane
