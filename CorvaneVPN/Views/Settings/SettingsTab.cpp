/*
 * Holds the order, raw value, label and symbol of the settings tabs. The raw value is the base of
 * the rest: reading one back searches the list of tabs for it, and the label is made from it.
 * Changing a raw value therefore also changes which stored tabs and settings addresses are
 * recognised.
 */
#include "Views/Settings/SettingsTab.h"

namespace corvane::SettingsTabs {

// The tab bar takes its order from this list, and fromRawValue finds only tabs that are in it, so
// a new tab must be added here too.
QList<SettingsTab> all() {
    return {SettingsTab::user,    SettingsTab::general,    SettingsTab::notifications,
            SettingsTab::network, SettingsTab::protection, SettingsTab::about};
}

QString rawValue(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::user:
        return QStringLiteral("user");
    case SettingsTab::general:
        return QStringLiteral("general");
    case SettingsTab::notifications:
        return QStringLiteral("notifications");
    case SettingsTab::network:
        return QStringLiteral("network");
    case SettingsTab::protection:
        return QStringLiteral("protection");
    case SettingsTab::about:
        break;
    }
    return QStringLiteral("about");
}

// Compares exactly, case included: "network" gives the network tab, "Network" gives none.
std::optional<SettingsTab> fromRawValue(const QString& raw) {
    for (SettingsTab tab : all())
        if (rawValue(tab) == raw)
            return tab;
    return std::nullopt;
}

SettingsTab stored(const std::optional<QString>& raw) {
    return raw ? fromRawValue(*raw).value_or(SettingsTab::general) : SettingsTab::general;
}

QString label(SettingsTab tab) {
    QString text = rawValue(tab);
    // Indexing is sound because no raw value is empty; "network" becomes "Network".
    text[0] = text[0].toUpper();
    return text;
}

QString symbol(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::user:
        return QStringLiteral("person.crop.circle");
    case SettingsTab::general:
        return QStringLiteral("gearshape");
    case SettingsTab::notifications:
        return QStringLiteral("bell.badge");
    case SettingsTab::network:
        return QStringLiteral("globe");
    case SettingsTab::protection:
        return QStringLiteral("shield.lefthalf.filled");
    case SettingsTab::about:
        break;
    }
    return QStringLiteral("info.circle");
}

} // namespace corvane::SettingsTabs
