#include "Views/Onboarding/DesktopSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace corvane {

void openDesktopSettings(SettingsPane) {
    // Both panes are the network settings here: VPN connections and the extension live there.
    const QList<std::pair<QString, QStringList>> programs = {
        {QStringLiteral("gnome-control-center"), {QStringLiteral("network")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_networkmanagement")}},
        {QStringLiteral("nm-connection-editor"), {}},
    };
    for (const auto& [program, arguments] : programs)
        if (!QStandardPaths::findExecutable(program).isEmpty() && QProcess::startDetached(program, arguments))
            return;
}

} // namespace corvane
