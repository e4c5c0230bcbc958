#include "Views/Common/MainWindowPresence.h"

#include "Preferences/Preferences.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace corvane::MainWindowPresence {

namespace {

bool showing = false;
ActivationPolicy applied = ActivationPolicy::regular;

// Marks the windows this made tool windows, so that only those become regular again.
const char* const madeTool = "corvaneSkipsTaskbar";

bool isOwnTopLevel(const QWidget* widget) {
    if (!widget->isWindow() || widget->parentWidget())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || (type == Qt::Tool && widget->property(madeTool).toBool());
}

// A window that shows takes the applied policy before the desktop sees it.
class ShowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            if (isOwnTopLevel(widget) && widget->property(madeTool).toBool() != skipsTaskbar(applied)) {
                // Not while the show is being delivered: new flags hide the window.
                const QPointer<QWidget> guarded(widget);
                QTimer::singleShot(0, widget, [guarded] { applyToWindow(guarded); });
            }
        }
        return QObject::eventFilter(object, event);
    }
};

void watchShows() {
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new ShowWatch(qApp));
}

} // namespace

ActivationPolicy activationPolicy(bool isShowing, bool showInDock, bool showInMenuBar) {
    return !isShowing && !showInDock && showInMenuBar ? ActivationPolicy::accessory
                                                      : ActivationPolicy::regular;
}

bool isShowing() {
    return showing;
}

ActivationPolicy appliedPolicy() {
    return applied;
}

void updateActivationPolicy(const Preferences& preferences) {
    // A desktop without a dock shows a running application only through its windows; the policy is
    // kept for the status-bar menu, which is then the only way in.
    applied = activationPolicy(showing, preferences.showInDock(), preferences.showInMenuBar());
    applyToWindows();
}

bool skipsTaskbar(ActivationPolicy policy) {
    return policy == ActivationPolicy::accessory;
}

void applyToWindows() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    watchShows();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        applyToWindow(window);
}

void applyToWindow(QWidget* window) {
    // Only a shown window changes: a hidden one takes the policy when it shows, and the main
    // window, hidden exactly while the policy can be accessory, keeps its entry for its return.
    if (!window || !window->isVisible() || !isOwnTopLevel(window))
        return;
    const bool skip = skipsTaskbar(applied);
    if (window->property(madeTool).toBool() == skip)
        return;
    // New window flags hide a shown window; it comes back where it was.
    const QRect geometry = window->geometry();
    window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | (skip ? Qt::Tool : Qt::Window));
    window->setProperty(madeTool, skip);
    window->setGeometry(geometry);
    window->show();
}

void appeared(bool launchedAtLogin, const Preferences& preferences, const std::function<void()>& dismiss) {
    if (launchedAtLogin && preferences.showInMenuBar()) {
        dismiss();
        return;
    }
    showing = true;
    updateActivationPolicy(preferences);
}

void disappeared(const Preferences& preferences) {
    showing = false;
    updateActivationPolicy(preferences);
}

} // namespace corvane::MainWindowPresence
