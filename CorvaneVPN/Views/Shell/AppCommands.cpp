/*
 * Builds the application menu with its About, update and quit actions. The update action follows
 * the model's updater, while About passes its tab to the settings window through the stored
 * defaults. The handlers hold the model by reference, so it must outlive the menu.
 */
#include "Views/Shell/AppCommands.h"

#include "Model/AppModel.h"
#include "Shell/AppUpdating.h"

#include "Defaults/Defaults.h"

#include <QApplication>
#include <QMenu>

namespace corvane {

bool showsCheckForUpdates(const AppUpdating* updater) {
    return updater != nullptr && updater->canCheckForUpdates();
}

void selectAboutTab() {
    platform::Defaults::standard().set(QStringLiteral("about"), QStringLiteral("settingsTab"));
}

QMenu* makeApplicationMenu(AppModel& model, const std::function<void()>& openSettings, QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("CorvaneVPN"), parent);
    menu->setObjectName(QStringLiteral("applicationMenu"));
    QAction* about = menu->addAction(QStringLiteral("About CorvaneVPN"));
    about->setObjectName(QStringLiteral("about"));
    QObject::connect(about, &QAction::triggered, menu, [openSettings] {
        // Stored before the settings open, because a new settings view reads its first tab from
        // the defaults when it is constructed.
        selectAboutTab();
        if (openSettings)
            openSettings();
    });
    QAction* check = menu->addAction(QStringLiteral("Check for Updates"));
    check->setObjectName(QStringLiteral("checkForUpdates"));
    QObject::connect(check, &QAction::triggered, menu, [&model] {
        // Asked again at the click, since the updater may be null or unable to check by then.
        if (showsCheckForUpdates(model.updater().get()))
            model.updater()->checkForUpdates();
    });
    const auto follow = [&model, check] { check->setVisible(showsCheckForUpdates(model.updater().get())); };
    follow();
    // With the action as context, the connection ends when the action is destroyed, and follow
    // never touches a dead one.
    QObject::connect(&model, &AppModel::updaterChanged, check, follow);
    menu->addSeparator();
    QAction* quit = menu->addAction(QStringLiteral("Quit CorvaneVPN"));
    quit->setObjectName(QStringLiteral("quit"));
    quit->setShortcut(QKeySequence::Quit);
    // Queued, so the quit runs from the event loop after the menu has finished handling the click.
    QObject::connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return menu;
}

} // namespace corvane
