#pragma once

#include <QStringView>

namespace corvane::platform {

// Orders two version texts the way people read them: runs of digits compare by value (so 1.9
// comes before 1.10, 9 before 10), everything else character by character; no locale.
// Negative when a orders before b, zero when equal, positive after.
int compareVersions(QStringView a, QStringView b);

} // namespace corvane::platform
