#include "TunnelProvider/ExtensionSocket.h"

#include <Log/Logger.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::platform::ExtensionSocket {

namespace {

const Logger& log() {
    static const Logger logger(QStringLiteral("com.hollin.corvanevpn.mac"), QStringLiteral("tunnel-link"));
    return logger;
}

// Where the folders start, and the folders below it that this program makes.
struct Layout {
    QString base;
    QStringList made;
};

Layout layout() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return {runtime, {QStringLiteral("corvanevpn")}};
    // A shared temporary folder: anyone may have made these names first, so each one is checked.
    return {QDir::tempPath(),
            {QStringLiteral("corvanevpn-") + QString::number(getuid()), QStringLiteral("corvanevpn")}};
}

// Makes the folder with mode 0700, or takes an existing one that is a real folder of this user
// and tightens it to 0700. Never follows a link.
bool makePrivateFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        log().error("can't make the tunnel socket's folder %1", {publicValue(path)});
        return false;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        log().error("the tunnel socket's folder %1 is not a folder", {publicValue(path)});
        return false;
    }
    struct stat info {};
    const bool ours = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
    const bool closed =
        ours && ((info.st_mode & 07777) == 0700 ||
                 (::fchmod(fd, 0700) == 0 && ::fstat(fd, &info) == 0 && (info.st_mode & 07777) == 0700));
    ::close(fd);
    if (!ours)
        log().error("the tunnel socket's folder %1 belongs to another user", {publicValue(path)});
    else if (!closed)
        log().error("the tunnel socket's folder %1 can't be made private", {publicValue(path)});
    return closed;
}

} // namespace

QString directory() {
    const Layout where = layout();
    return where.base + QLatin1Char('/') + where.made.join(QLatin1Char('/'));
}

bool prepareDirectory() {
    const Layout where = layout();
    QString path = where.base;
    for (const QString& name : where.made) {
        path += QLatin1Char('/') + name;
        if (!makePrivateFolder(path))
            return false;
    }
    return true;
}

std::optional<QString> path(const QString& extensionID) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.-]{0,99}$"));
    if (!plain.match(extensionID).hasMatch() || extensionID.contains(QStringLiteral("..")))
        return std::nullopt;
    return directory() + QLatin1Char('/') + extensionID + QStringLiteral(".sock");
}

} // namespace corvane::platform::ExtensionSocket
