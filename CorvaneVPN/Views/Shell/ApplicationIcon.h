#pragma once

#include <QIcon>
#include <QString>

namespace corvane {

// The program's icon: the desktop's icon theme's when it has one of that name (installed by the
// move), else the bundle's own files under `resourcePath`/icons, in every size the bundle holds.
QIcon applicationIcon(const QString& resourcePath);

} // namespace corvane
