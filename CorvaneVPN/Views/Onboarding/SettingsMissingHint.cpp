/*
 * Makes the amber line that tells the person to open the desktop's settings by hand, with an
 * ending chosen by the pane.
 */
#include "Views/Onboarding/SettingsMissingHint.h"

#include "Color/Palette.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

namespace corvane {

namespace {

QString whatToTurnOn(SettingsPane pane) {
    switch (pane) {
    case SettingsPane::notifications:
        return QStringLiteral("turn on notifications for CorvaneVPN.");
    case SettingsPane::vpn:
    case SettingsPane::extension:
        break;
    }
    // Both network panes leave the switch and end up here, so they share one wording.
    return QStringLiteral("turn CorvaneVPN on in the network settings.");
}

} // namespace

Text* settingsMissingHint(SettingsPane pane, QWidget* parent) {
    // The two strings form one sentence: the first ends in "and " and the endings start in lower
    // case. Keep that when either changes.
    auto* hint =
        new Text(QStringLiteral("Your desktop's settings can't be opened from here. Open them yourself "
                                "and ") +
                     whatToTurnOn(pane),
                 CorvaneType::rowDetail().colored(Corvane::Palette::amberText).wrapping(), parent);
    hint->setObjectName(QStringLiteral("settingsMissing"));
    return hint;
}

} // namespace corvane
