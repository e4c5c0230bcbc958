#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A folder for the files a harness writes for each input, in memory where the machine has such a
// folder: the readers under test read files, and a disk would slow every input down.
inline const QString& scratchFolder() {
    static QTemporaryDir made(QDir(QStringLiteral("/dev/shm")).exists()
                                  ? QStringLiteral("/dev/shm/corvane-fuzz-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/corvane-fuzz-XXXXXX"));
    static const QString path = made.path();
    return path;
}
