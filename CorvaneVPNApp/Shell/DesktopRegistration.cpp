/*
 * Edits the default handlers in mimeapps.list, runs the index tool over a folder of launcher
 * entries and copies icon files. The list is edited as plain text by a function that touches no
 * file; setDefaultApplication() reads the old list, passes it through that function and replaces
 * the file. The steps share no state, and those that return a bool report failure that way instead
 * of throwing.
 */
#include "Shell/DesktopRegistration.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace corvane::DesktopRegistration {

namespace {

const QString defaultsGroup = QStringLiteral("[Default Applications]");

// A line without an equals sign gives an empty key. A commented-out entry keeps its # in the key,
// so it doesn't match the plain type.
QString keyOf(const QString& line) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.left(equals).trimmed();
}

} // namespace

QString withDefaultApplication(const QString& mimeappsList, const QString& mimeType,
                               const QString& desktopId) {
    const QString entry = mimeType + QLatin1Char('=') + desktopId + QLatin1Char(';');
    QStringList lines = mimeappsList.split(QLatin1Char('\n'));
    // Text that ends in a newline splits into a last empty piece. Without dropping it, each edit
    // would add a blank line, as the join below appends its own newline.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    qsizetype group = -1;
    bool inDefaults = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inDefaults = line == defaultsGroup;
            // The first such group is kept as the place to insert, but a repeated group is still
            // searched for an existing entry.
            if (inDefaults && group < 0)
                group = i;
            continue;
        }
        if (inDefaults && keyOf(line) == mimeType) {
            lines[i] = entry;
            return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
    }
    if (group >= 0) {
        lines.insert(group + 1, entry);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(defaultsGroup);
        lines.append(entry);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool setDefaultApplication(const QString& configHome, const QString& mimeType, const QString& desktopId) {
    if (!QDir().mkpath(configHome))
        return false;
    const QString path = configHome + QStringLiteral("/mimeapps.list");
    QString existing;
    QFile current(path);
    if (current.open(QIODevice::ReadOnly))
        existing = QString::fromUtf8(current.readAll());
    else if (current.exists())
        return false; // unreadable: never replaced by a list without the person's defaults
    // QSaveFile writes to a temporary file and commit() puts it in place. A failed write makes
    // commit() return false, so the old list survives and the write needs no check of its own.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(withDefaultApplication(existing, mimeType, desktopId).toUtf8());
    return file.commit();
}

void refreshApplicationsIndex(const QString& applicationsFolder) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (tool.isEmpty())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(tool, {applicationsFolder});
    // Blocks the caller for at most ten seconds.
    if (!process.waitForFinished(10000))
        process.kill();
}

bool installIcons(const QString& from, const QString& iconsFolder) {
    const QDir source(from);
    QDirIterator it(from, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = iconsFolder + QLatin1Char('/') + source.relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return false;
        // QFile::copy doesn't overwrite, so an older icon has to go first.
        QFile::remove(target);
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace corvane::DesktopRegistration
