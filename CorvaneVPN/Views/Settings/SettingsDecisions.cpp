/*
 * Maps two enums to what the settings pages show, a colour scheme and a symbol name; neither
 * function keeps any state.
 */
#include "Views/Settings/SettingsDecisions.h"

namespace corvane::SettingsDecisions {

std::optional<ColorScheme> appliedScheme(Appearance appearance) {
    switch (appearance) {
    case Appearance::light:
        return ColorScheme::light;
    case Appearance::dark:
        return ColorScheme::dark;
    // Leaves the switch for the empty result, which applies no scheme of its own.
    case Appearance::system:
        break;
    }
    return std::nullopt;
}

QString deviceSymbol(PushPlatform platform) {
    switch (platform) {
    case PushPlatform::ios:
        return QStringLiteral("iphone");
    case PushPlatform::android:
        return QStringLiteral("candybarphone");
    // Shares the final return, so a value outside the enum also gets the laptop.
    case PushPlatform::macos:
        break;
    }
    return QStringLiteral("laptopcomputer");
}

} // namespace corvane::SettingsDecisions
