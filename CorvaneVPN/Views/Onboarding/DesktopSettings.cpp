/*
 * Maps the asked-for pane to an ordered list of settings programs with their arguments, then
 * launches the first one that can be found and started, and answers whether that worked.
 */
#include "Views/Onboarding/DesktopSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace corvane {

bool openDesktopSettings(SettingsPane pane) {
    // VPN connections and the extension both live in the network settings.
    const QList<std::pair<QString, QStringList>> programs =
        pane == SettingsPane::notifications
            ? QList<std::pair<QString, QStringList>>{{QStringLiteral("gnome-control-center"),
                                                      {QStringLiteral("notifications")}},
                                                     {QStringLiteral("systemsettings"),
                                                      {QStringLiteral("kcm_notifications")}}}
            : QList<std::pair<QString, QStringList>>{
                  {QStringLiteral("gnome-control-center"), {QStringLiteral("network")}},
                  {QStringLiteral("systemsettings"), {QStringLiteral("kcm_networkmanagement")}},
                  {QStringLiteral("nm-connection-editor"), {}}};
    // The list order is the order of preference. A program that is found but fails to start does
    // not end the search, so the next one still gets its turn. What starts runs detached and
    // outlives this process.
    for (const auto& [program, arguments] : programs)
        if (!QStandardPaths::findExecutable(program).isEmpty() && QProcess::startDetached(program, arguments))
            return true;
    return false;
}

} // namespace corvane
