/*
 * Maps each device platform to its fixed, untranslated display name.
 */
#include "Models/Device.h"

namespace corvane {

QString displayName(DevicePlatform platform) {
    switch (platform) {
    case DevicePlatform::android:
        return QStringLiteral("Android");
    case DevicePlatform::ios:
        return QStringLiteral("iOS");
    case DevicePlatform::macos:
        return QStringLiteral("macOS");
    case DevicePlatform::windows:
        return QStringLiteral("Windows");
    case DevicePlatform::linux:
        return QStringLiteral("Linux");
    }
    // Reached only by a value outside the enumerators, which gets a null string.
    return {};
}

} // namespace corvane
