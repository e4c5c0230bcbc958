#pragma once

#include <QRandomGenerator>
#include <QString>

#include <chrono>

class QWidget;

namespace corvane {
class CorvaneVPNApp;
}

namespace corvane::test {

// Takes random steps through the program's windows as a person at the desktop could: clicks a
// visible, enabled control that is not covered, clicks anywhere, types into a field, presses
// Escape or Return, switches pages and tabs, opens and closes windows and uses the tray menu.
// Leaving the program (quit, moving it, updates) is off limits.
class Walker {
public:
    Walker(quint32 seed, CorvaneVPNApp& app);

    // Takes one step and says what it did.
    QString step();
    // True in `percent` of the calls.
    bool chance(int percent);
    // How long to let the program run after a step.
    std::chrono::milliseconds pause();

    // What a step names: the widget's name (or class and text) and its window.
    static QString describe(const QWidget* widget);
    // Whether a person could click the middle of the widget: nothing else lies over it.
    static bool isReachable(const QWidget* widget);
    // Whether the walk stays away from it: it would quit, move or update the program.
    static bool isOffLimits(const QWidget* widget);

private:
    QString clickControl();
    QString clickAnywhere();
    QString typeIntoField();
    QString press(int key);
    QString switchPage();
    QString openOrCloseWindow();
    QString useTrayMenu();

    // A random widget for which the test holds, of a random window that has one.
    QWidget* anyWidget(bool (*test)(const QWidget*));
    // Clicks the point of the window as a mouse would: whatever lies on top there takes it.
    QString clickAt(QWidget* window, const QPoint& inWindow);
    template <typename T> T* any(const QList<T*>& list) {
        return list.isEmpty() ? nullptr : list.at(qsizetype(m_random.bounded(quint32(list.size()))));
    }

    QRandomGenerator m_random;
    CorvaneVPNApp& m_app;
};

} // namespace corvane::test
