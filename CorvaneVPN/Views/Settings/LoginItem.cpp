/*
 * Turns starting at login on and off by writing or removing one desktop entry file. The file's
 * presence is the whole state: nothing is cached, so each query and each change looks at the disk
 * again, and a change that cannot be made is thrown as LoginItemError.
 */
#include "Views/Settings/LoginItem.h"

#include "Shell/DesktopEntryExec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace corvane {

AutostartLoginItem::AutostartLoginItem(QString configFolder, QString program)
    : m_configFolder(std::move(configFolder)), m_program(std::move(program)) {}

AutostartLoginItem::AutostartLoginItem()
    : AutostartLoginItem(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                         QCoreApplication::applicationFilePath()) {}

QString AutostartLoginItem::entryPath() const {
    return QDir(m_configFolder).filePath(QStringLiteral("autostart/") + fileName);
}

bool AutostartLoginItem::isEnabled() const {
    return QFile::exists(entryPath());
}

void AutostartLoginItem::setEnabled(bool enabled) {
    const QString path = entryPath();
    if (!enabled) {
        // Turning off an entry that does not exist is no failure; only a file that is there and
        // stays there throws.
        if (QFile::exists(path) && !QFile::remove(path))
            throw LoginItemError();
        return;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw LoginItemError();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw LoginItemError();
    // The argument tells the program it was started at login, so it can stay in the tray.
    const QString entry =
        QStringLiteral("[Desktop Entry]\nType=Application\nName=CorvaneVPN\nExec=%1 %2\n"
                       "Icon=%3\nX-GNOME-Autostart-enabled=true\nTerminal=false\n")
            .arg(execArgument(m_program), QLatin1String(LoginItem::argument), desktopIconName);
    // The result of write needs no check, because commit also fails after a failed write and then
    // leaves an earlier entry as it was.
    file.write(entry.toUtf8());
    if (!file.commit())
        throw LoginItemError();
}

} // namespace corvane
