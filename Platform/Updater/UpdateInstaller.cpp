#include "Updater/UpdateInstaller.h"

#include "Bundle/Bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <QCoroProcess>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace corvane::platform::updater {

namespace {

using Kind = UpdateInstallError::Kind;

// Runs tar without blocking the event loop: the archive can be large and the GUI stays live.
QCoro::Task<> unpack(QString archivePath, QString destination) {
    QProcess tar;
    tar.setProgram(QStringLiteral("tar"));
    // GNU tar keeps members inside the destination (it drops leading slashes and refuses "..").
    tar.setArguments({QStringLiteral("--extract"), QStringLiteral("--gzip"),
                      QStringLiteral("--no-same-owner"), QStringLiteral("--file"), archivePath,
                      QStringLiteral("--directory"), destination});
    tar.setStandardOutputFile(QProcess::nullDevice());
    tar.setStandardErrorFile(QProcess::nullDevice());
    QCoro::Task<bool> starting = qCoro(tar).start();
    const bool started = co_await std::move(starting);
    bool finished = false;
    if (started) {
        QCoro::Task<bool> finishing = qCoro(tar).waitForFinished(std::chrono::minutes(2));
        finished = co_await std::move(finishing);
    }
    if (!finished || tar.exitStatus() != QProcess::NormalExit || tar.exitCode() != 0)
        throw UpdateInstallError(Kind::unpackFailed, "the update archive could not be unpacked");
}

// Puts `incoming` where `bundle` is and the old bundle where `incoming` was, in one step where
// the file system allows it.
void exchange(const QString& incoming, const QString& bundle) {
    const QByteArray from = QFile::encodeName(incoming);
    const QByteArray to = QFile::encodeName(bundle);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS)
        throw UpdateInstallError(Kind::swapFailed,
                                 std::string("the bundle could not be swapped: ") + std::strerror(errno));
    // No exchange on this file system: two renames, undoing the first when the second fails.
    const QByteArray aside = to + ".previous";
    if (::rename(to.constData(), aside.constData()) != 0)
        throw UpdateInstallError(Kind::swapFailed, "the bundle could not be moved aside");
    if (::rename(from.constData(), to.constData()) != 0) {
        ::rename(aside.constData(), to.constData());
        throw UpdateInstallError(Kind::swapFailed, "the new bundle could not be moved into place");
    }
    ::rename(aside.constData(), from.constData());
}

} // namespace

QCoro::Task<> installUpdate(QString archivePath, QString bundlePath, QString expectedVersion) {
    const QFileInfo bundleInfo(bundlePath);
    if (!bundleInfo.isDir())
        throw UpdateInstallError(Kind::swapFailed, "the bundle folder is missing");
    const QString bundle = bundleInfo.absoluteFilePath();
    QTemporaryDir staging(bundleInfo.absolutePath() + QStringLiteral("/.") + bundleInfo.fileName() +
                          QStringLiteral(".update-XXXXXX"));
    if (!staging.isValid())
        throw UpdateInstallError(Kind::unpackFailed, "no room beside the bundle for the update");

    QCoro::Task<> unpacking = unpack(archivePath, staging.path());
    co_await std::move(unpacking);
    const Bundle unpacked = Bundle::fromDirectory(staging.path());
    if (unpacked.version() != expectedVersion)
        throw UpdateInstallError(Kind::wrongContents, "the archive does not hold the announced build");

    // The new folder takes the old one's permissions (the staging folder is private).
    struct stat old {};
    if (::stat(QFile::encodeName(bundle).constData(), &old) == 0)
        ::chmod(QFile::encodeName(staging.path()).constData(), old.st_mode & 07777);

    exchange(staging.path(), bundle);
    // The staging path now holds the old bundle, which QTemporaryDir removes.
}

} // namespace corvane::platform::updater
