/*
 * Turns an appearance choice into display text; system leaves the switch and shares the final
 * return with unlisted values.
 */
#include "Model/AppearanceLabel.h"

namespace corvane {

QString label(Appearance appearance) {
    switch (appearance) {
    case Appearance::system:
        break;
    case Appearance::light:
        return QStringLiteral("Always light");
    case Appearance::dark:
        return QStringLiteral("Always dark");
    }
    return QStringLiteral("Match your device's setting");
}

} // namespace corvane
