#include "Views/Shell/ApplicationIcon.h"

#include "Shell/DesktopEntryExec.h"

#include <QDirIterator>

namespace corvane {

QIcon applicationIcon(const QString& resourcePath) {
    QIcon bundled;
    QDirIterator it(resourcePath + QStringLiteral("/icons"), {desktopIconName + QStringLiteral(".*")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        bundled.addFile(it.next());
    return QIcon::fromTheme(desktopIconName, bundled);
}

} // namespace corvane
