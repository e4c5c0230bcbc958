/*
 * Formats the bundle's two values in one arg() call, so a "%2" inside the first is not replaced.
 */
#include "Links/VersionText.h"

#include "Bundle/Bundle.h"

namespace corvane {

QString versionText(const platform::Bundle& bundle) {
    const QString zero = QStringLiteral("0");
    return QStringLiteral("%1 (%2)").arg(bundle.shortVersionString().value_or(zero),
                                         bundle.version().value_or(zero));
}

} // namespace corvane
