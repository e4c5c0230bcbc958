#include "TunnelProvider/ExtensionSocket.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace corvane::platform::ExtensionSocket {

QString directory() {
    QString root = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (root.isEmpty())
        root = QDir::tempPath() + QStringLiteral("/corvanevpn-") + QString::number(getuid());
    return root + QStringLiteral("/corvanevpn");
}

bool prepareDirectory() {
    const QString dir = directory();
    if (!QDir().mkpath(dir))
        return false;
    const QByteArray name = QFile::encodeName(dir);
    struct stat info {};
    if (lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    return chmod(name.constData(), 0700) == 0;
}

std::optional<QString> path(const QString& extensionID) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.-]{0,99}$"));
    if (!plain.match(extensionID).hasMatch() || extensionID.contains(QStringLiteral("..")))
        return std::nullopt;
    return directory() + QLatin1Char('/') + extensionID + QStringLiteral(".sock");
}

} // namespace corvane::platform::ExtensionSocket
