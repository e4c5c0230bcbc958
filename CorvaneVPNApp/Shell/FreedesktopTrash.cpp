/*
 * Moves a file into the trash folder by renaming it, after writing the record that describes where
 * it came from. Each try claims a free name through that record, and a failure after the claim
 * removes the record again.
 */
#include "Shell/FreedesktopTrash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

namespace corvane {

bool moveToTrash(const QString& path, const QString& originalPath, const QString& dataHome) {
    const QDir trash(dataHome + QStringLiteral("/Trash"));
    if (!QDir().mkpath(trash.filePath(QStringLiteral("files"))) ||
        !QDir().mkpath(trash.filePath(QStringLiteral("info"))))
        return false;
    const QString baseName = QFileInfo(originalPath).fileName();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        // A second file called a.txt is tried as a.txt.2, then a.txt.3, up to a.txt.999.
        const QString name = attempt == 1 ? baseName : QStringLiteral("%1.%2").arg(baseName).arg(attempt);
        // The information file is claimed first; its name reserves the slot in files/.
        QFile info(trash.filePath(QStringLiteral("info/") + name + QStringLiteral(".trashinfo")));
        // NewOnly makes creation fail if the record exists, so two processes can't claim one name.
        if (!info.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        const QString target = trash.filePath(QStringLiteral("files/") + name);
        // A file may lie here without a record, and rename() would silently replace it.
        if (QFileInfo::exists(target)) {
            info.remove();
            continue;
        }
        const QByteArray text =
            "[Trash Info]\nPath=" + QUrl::toPercentEncoding(QFileInfo(originalPath).absoluteFilePath(), "/") +
            "\nDeletionDate=" +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toUtf8() + "\n";
        const bool written = info.write(text) == text.size() && info.flush();
        info.close();
        if (!written ||
            std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0) {
            info.remove();
            return false;
        }
        return true;
    }
    return false;
}

} // namespace corvane
