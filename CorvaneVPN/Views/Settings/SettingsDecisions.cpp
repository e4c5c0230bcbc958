#include "Views/Settings/SettingsDecisions.h"

#include "Views/Common/TimeTexts.h"

#include <QCoreApplication>

namespace corvane::SettingsDecisions {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("SettingsView", text);
}

const QString kSettingsLoadFailed = QStringLiteral("Couldn't load your notification settings.");

} // namespace

std::optional<ColorScheme> appliedScheme(Appearance appearance) {
    switch (appearance) {
    case Appearance::light:
        return ColorScheme::light;
    case Appearance::dark:
        return ColorScheme::dark;
    case Appearance::system:
        break;
    }
    return std::nullopt;
}

std::optional<QString> notificationSettingsError(const std::optional<QString>& saveFailure,
                                                 const std::optional<QString>& error) {
    if (saveFailure)
        return saveFailure;
    if (error && *error == kSettingsLoadFailed)
        return error;
    return std::nullopt;
}

QString deviceSymbol(PushPlatform platform) {
    switch (platform) {
    case PushPlatform::ios:
        return QStringLiteral("iphone");
    case PushPlatform::android:
        return QStringLiteral("candybarphone");
    case PushPlatform::macos:
        break;
    }
    return QStringLiteral("laptopcomputer");
}

QString deviceName(const PushInstallation& installation) {
    return installation.isCurrent ? installation.label + tr(" (this computer)") : installation.label;
}

QString deviceStatus(const PushInstallation& installation, const QDateTime& now) {
    if (!installation.osPermission)
        return tr("Off in its settings");
    return tr("Used %1").arg(formatRelative(installation.lastSeenAt, now));
}

std::optional<QString> deviceHelp(const PushInstallation& installation) {
    if (installation.osPermission)
        return std::nullopt;
    return tr("Notifications are off for CorvaneVPN in that device's settings.");
}

} // namespace corvane::SettingsDecisions
