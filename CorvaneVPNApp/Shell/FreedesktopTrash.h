#pragma once

#include <QString>

namespace corvane {

// Moves `path` into the user's trash under `dataHome` ("$XDG_DATA_HOME/Trash"), with the
// information file that lets the file manager put it back at `originalPath`. False, and nothing
// moved, when that can't be done (the trash on another file system, no room, no rights).
bool moveToTrash(const QString& path, const QString& originalPath, const QString& dataHome);

} // namespace corvane
