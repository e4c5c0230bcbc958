/*
 * Plays a person at random: step() draws a kind of action, picks a widget, window or menu entry
 * for it, carries it out and returns a line for the log. Choices come from the generator seeded in
 * the constructor, so adding, removing or reordering a draw changes what a known seed does from
 * there on. Widgets are chosen among those that are visible, enabled, reachable and not off
 * limits, and clicks go through clickAt, which checks the target once more. An action can end the
 * very widget it works on, so descriptions are taken beforehand.
 */
#include "Walker.h"

#include "Views/MenuBar/MenuBarMenu.h"
#include "Views/Settings/SettingsTab.h"
#include "Views/Shell/AppDelegate.h"
#include "Views/Shell/CorvaneVPNApp.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/SettingsWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

namespace corvane::test {

namespace {

// Quitting, moving the program and updating it end or replace the process under test.
const QRegularExpression
    offLimits(QStringLiteral("Quit|Move to Applications|Check for Updates|Install Version|"
                             "Install and Relaunch|Relaunch|Restart"),
              QRegularExpression::CaseInsensitiveOption);

// typeIntoField picks by position from the whole array, so a new entry also changes which text a
// known seed types.
const QString typed[] = {
    QStringLiteral("a"),
    QStringLiteral("hello"),
    QStringLiteral("walker@example.org"),
    QStringLiteral("123456"),
    QStringLiteral("000000"),
    QStringLiteral(" "),
    QStringLiteral("Zürich"),
    QStringLiteral("gb"),
    QStringLiteral("London"),
    QStringLiteral("example.com"),
    QStringLiteral("+44 20 7946 0000"),
    QStringLiteral("<b>bold</b> & \"quoted\""),
    QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"),
};

// The windows a person sees. A file dialog is left to the sandbox, which dismisses it.
QList<QWidget*> shownWindows() {
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !qobject_cast<QFileDialog*>(window))
            windows.append(window);
    return windows;
}

// The visible, enabled widgets of the window for which the test holds, that a person can reach.
template <typename Test> QList<QWidget*> widgetsWhere(QWidget* window, Test test) {
    QList<QWidget*> found;
    // findChildren also goes down into child windows such as dialogs; comparing window() leaves
    // their widgets out here, since shownWindows lists those windows on their own.
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->window() == window && widget->isVisible() && widget->isEnabled() && test(widget) &&
            Walker::isReachable(widget) && !Walker::isOffLimits(widget))
            found.append(widget);
    return found;
}

bool isPageSwitch(const QWidget* widget);

// Page and tab switches have steps of their own; as controls they would take most clicks.
bool isControl(const QWidget* widget) {
    if (isPageSwitch(widget))
        return false;
    // A widget without a cursor of its own reports its parent's, so WA_SetCursor is tested too;
    // otherwise each child of a clickable row would count as a control.
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QTabBar*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
           (widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor);
}

bool isField(const QWidget* widget) {
    // A read-only field would ignore the keys and waste the step.
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->isReadOnly();
    return false;
}

bool isPageSwitch(const QWidget* widget) {
    const QString name = widget->objectName();
    // Only buttons can be page switches, so a QTabBar still counts as a control.
    return qobject_cast<const QAbstractButton*>(widget) &&
           (name.startsWith(QLatin1String("sidebar.")) || name.startsWith(QLatin1String("settingsTab-")) ||
            name.startsWith(QLatin1String("tab")) || name.contains(QLatin1String("Tab")));
}

void collectActions(const QMenu* menu, QList<QAction*>& actions) {
    for (QAction* action : menu->actions()) {
        // An entry that opens a submenu is not collected itself; its entries are, at any depth.
        if (action->menu())
            collectActions(action->menu(), actions);
        else if (!action->isSeparator() && action->isVisible() && action->isEnabled() &&
                 !offLimits.match(action->text()).hasMatch())
            actions.append(action);
    }
}

} // namespace

Walker::Walker(quint32 seed, CorvaneVPNApp& app) : m_random(seed), m_app(app) {}

bool Walker::chance(int percent) {
    // The draw is 0 to 99, so chance(1) holds for 0 alone, chance(0) never and chance(100) always.
    return int(m_random.bounded(100)) < percent;
}

std::chrono::milliseconds Walker::pause() {
    // Mostly short, so that steps land while answers are on their way; now and then long enough
    // for a slow answer to arrive.
    return std::chrono::milliseconds(chance(10) ? 300 + m_random.bounded(400) : 5 + m_random.bounded(40));
}

QString Walker::step() {
    // Each bound less the one before it is that action's share in percent: a roll of 70 is past 65
    // and below 72, so it presses Escape, which gets 7 of 100.
    const int roll = int(m_random.bounded(100));
    if (roll < 45)
        return clickControl();
    if (roll < 55)
        return clickAnywhere();
    if (roll < 65)
        return typeIntoField();
    if (roll < 72)
        return press(Qt::Key_Escape);
    if (roll < 78)
        return press(Qt::Key_Return);
    if (roll < 88)
        return switchPage();
    if (roll < 94)
        return openOrCloseWindow();
    return useTrayMenu();
}

QString Walker::describe(const QWidget* widget) {
    if (!widget)
        return QStringLiteral("nothing");
    QString name = widget->objectName();
    // Qt gives its inner widgets names such as qt_scrollarea_viewport; the class name tells more
    // in the log.
    if (name.isEmpty() || name.startsWith(u'q'))
        name = QString::fromLatin1(widget->metaObject()->className());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
        button && !button->text().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(button->text());
    const QWidget* window = widget->window();
    if (window == widget)
        return name;
    const QString windowName = window->objectName().isEmpty()
                                   ? QString::fromLatin1(window->metaObject()->className())
                                   : window->objectName();
    return name + QStringLiteral(" in ") + windowName;
}

bool Walker::isReachable(const QWidget* widget) {
    QWidget* window = widget->window();
    const QPoint middle = widget->mapTo(window, widget->rect().center());
    if (!window->rect().contains(middle))
        return false;
    // childAt gives the topmost child at that point. If it is the widget or something inside it, a
    // click would arrive; if it is an overlay or a neighbour, the widget counts as covered, even
    // when its edges show.
    const QWidget* top = window->childAt(middle);
    return top == widget || (top && widget->isAncestorOf(top)) || (!top && widget == window);
}

bool Walker::isOffLimits(const QWidget* widget) {
    // The parents are checked as well, so a label inside a forbidden button is refused too. The
    // climb ends after the widget's own window and never reaches the window that opened it.
    for (const QWidget* at = widget; at; at = at->isWindow() ? nullptr : at->parentWidget()) {
        if (at->objectName() == QLatin1String("quit"))
            return true;
        if (const auto* button = qobject_cast<const QAbstractButton*>(at))
            if (offLimits.match(button->text()).hasMatch() ||
                offLimits.match(button->accessibleName()).hasMatch())
                return true;
    }
    return false;
}

QString Walker::clickAt(QWidget* window, const QPoint& inWindow) {
    // The click goes to whatever lies at the point, which may be a child of the control that was
    // chosen, or the window itself where there is no child.
    QWidget* target = window->childAt(inWindow);
    if (!target)
        target = window;
    if (isOffLimits(target))
        return QStringLiteral("left alone: ") + describe(target);
    const QString what = describe(target);
    const QPoint local = target->mapFrom(window, inWindow);
    window->activateWindow();
    // The press may end the widget; the release then goes nowhere.
    QPointer<QWidget> alive(target);
    // Press and release are sent apart so that the pointer can be checked between them. A button
    // usually acts on the release, and if that runs a dialog's own event loop, the call returns
    // only once the dialog is closed.
    QTest::mousePress(target, Qt::LeftButton, {}, local);
    if (alive)
        QTest::mouseRelease(target, Qt::LeftButton, {}, local);
    return what;
}

QWidget* Walker::anyWidget(bool (*test)(const QWidget*)) {
    // A window first, so that a window with many controls doesn't take every step.
    QList<QWidget*> windows = shownWindows();
    while (!windows.isEmpty()) {
        // Windows are drawn without putting them back, so one with no match leads to the next, and
        // null means that none had any. Of two windows with 50 controls and 2, each comes first
        // half the time.
        QWidget* window = windows.takeAt(qsizetype(m_random.bounded(quint32(windows.size()))));
        if (QWidget* widget = any(widgetsWhere(window, test)))
            return widget;
    }
    return nullptr;
}

QString Walker::clickControl() {
    QWidget* control = anyWidget(isControl);
    if (!control)
        return QStringLiteral("no control to click");
    QWidget* window = control->window();
    return QStringLiteral("click ") + clickAt(window, control->mapTo(window, control->rect().center()));
}

QString Walker::clickAnywhere() {
    QWidget* window = any(shownWindows());
    // A side of zero leaves no point to draw; a width of 400 gives 0 to 399, always inside the
    // window.
    if (!window || window->width() < 1 || window->height() < 1)
        return QStringLiteral("no window to click");
    const QPoint at(int(m_random.bounded(window->width())), int(m_random.bounded(window->height())));
    return QStringLiteral("click at (%1, %2): ").arg(at.x()).arg(at.y()) + clickAt(window, at);
}

QString Walker::typeIntoField() {
    QWidget* field = anyWidget(isField);
    if (!field)
        return QStringLiteral("no field to type into");
    const QString what = describe(field);
    QWidget* window = field->window();
    clickAt(window, field->mapTo(window, field->rect().center()));
    QPointer<QWidget> alive(field);
    // One time in four it erases up to three characters instead of typing.
    if (chance(25)) {
        for (int i = 0; i < 3 && alive; ++i)
            QTest::keyClick(field, Qt::Key_Backspace);
        return QStringLiteral("erase in ") + what;
    }
    const QString& text = typed[m_random.bounded(quint32(std::size(typed)))];
    // A key at a time: a key may end the field, as a rebuilt page does.
    for (const QChar character : text) {
        if (!alive)
            break;
        // The character travels as the event's text under Key_unknown, so a letter such as ü needs
        // no key code of its own.
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
        if (alive)
            QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
    return QStringLiteral("type \"%1\" into ").arg(text) + what;
}

QString Walker::press(int key) {
    // Keys go where a keyboard would send them: to the focused widget, else the active window.
    // Some shown window is taken only when the program has neither.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        target = any(shownWindows());
    if (!target)
        return QStringLiteral("no window for a key");
    // Only Escape and Return are passed in; any other key would be logged as Return.
    const QString what =
        (key == Qt::Key_Escape ? QStringLiteral("Escape in ") : QStringLiteral("Return in ")) +
        describe(target);
    QPointer<QWidget> alive(target);
    // Escape may close and end its target on the press, so the release is sent only if it is still
    // there.
    QTest::keyPress(target, Qt::Key(key));
    if (alive)
        QTest::keyRelease(target, Qt::Key(key));
    return what;
}

QString Walker::switchPage() {
    QWidget* page = anyWidget(isPageSwitch);
    // Without a switch in reach, the step opens or closes a window instead, which may bring one
    // up.
    if (!page)
        return openOrCloseWindow();
    QWidget* window = page->window();
    return QStringLiteral("switch to ") + clickAt(window, page->mapTo(window, page->rect().center()));
}

QString Walker::openOrCloseWindow() {
    const int roll = int(m_random.bounded(3));
    if (roll == 0) {
        QWidget* window = any(shownWindows());
        if (!window)
            return QStringLiteral("no window to close");
        // Closing may delete the window, so it is described first.
        const QString what = describe(window);
        window->close();
        return QStringLiteral("close ") + what;
    }
    if (roll == 1) {
        m_app.delegate().shouldHandleReopen(m_app.mainWindow().isVisible());
        return QStringLiteral("reopen the program");
    }
    const SettingsTab tabs[] = {SettingsTab::user,    SettingsTab::general,    SettingsTab::notifications,
                                SettingsTab::network, SettingsTab::protection, SettingsTab::about};
    const SettingsTab tab = tabs[m_random.bounded(quint32(std::size(tabs)))];
    m_app.presentSettings(tab);
    // The log shows the enumerator's value, which need not be its place in the array above.
    return QStringLiteral("open settings on tab %1").arg(int(tab));
}

QString Walker::useTrayMenu() {
    MenuBarMenu& tray = m_app.menuBar();
    // The menu is built anew first, so that the entries collected match the program's present
    // state.
    tray.build();
    QList<QAction*> actions;
    collectActions(tray.menu(), actions);
    QAction* action = any(actions);
    if (!action)
        return QStringLiteral("nothing in the tray menu");
    // Triggering may rebuild the menu and delete the action, so its text is read before.
    const QString what = QStringLiteral("tray menu \"%1\"").arg(action->text());
    action->trigger();
    return what;
}

} // namespace corvane::test
