/*
 * Names the system symbol of a push platform and writes a registration's token as text.
 */
#include "Models/Notifications/Push.h"

#include "Support/HexByteStrings.h"

namespace corvane {

QString symbolName(PushPlatform platform) {
    switch (platform) {
    case PushPlatform::ios:
        return QStringLiteral("iphone");
    case PushPlatform::macos:
        return QStringLiteral("laptopcomputer");
    case PushPlatform::android:
        return QStringLiteral("candybarphone");
    }
    return {};
}

QString PushRegistration::tokenHex() const {
    // Joined with nothing between the pieces, since the token text has no separators.
    return hexByteStrings(token).join(QString());
}

} // namespace corvane
