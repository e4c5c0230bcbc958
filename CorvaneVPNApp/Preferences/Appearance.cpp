/*
 * Gives each appearance its English label; System also serves a value outside the named cases.
 */
#include "Preferences/Appearance.h"

namespace corvane {

QString title(Appearance appearance) {
    switch (appearance) {
    case Appearance::system:
        break;
    case Appearance::light:
        return QStringLiteral("Light");
    case Appearance::dark:
        return QStringLiteral("Dark");
    }
    return QStringLiteral("System");
}

} // namespace corvane
