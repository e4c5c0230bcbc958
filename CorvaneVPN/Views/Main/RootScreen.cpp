/*
 * Turns three facts into one full-window screen by early returns, so the order decides: a
 * signed-out user who also needs a required update gets updateRequired, not signIn, as the phase
 * is read last.
 */
#include "Views/Main/RootScreen.h"

namespace corvane {

RootScreen chooseRootScreen(bool outsideApplications, AppUpdateNeed need, AppModel::Phase phase) {
    if (outsideApplications)
        return RootScreen::moveToApplications;
    if (need == AppUpdateNeed::required)
        return RootScreen::updateRequired;
    switch (phase) {
    case AppModel::Phase::launching:
        return RootScreen::launching;
    case AppModel::Phase::signedOut:
        return RootScreen::signIn;
    case AppModel::Phase::needsPermission:
        return RootScreen::onboarding;
    case AppModel::Phase::ready:
        return RootScreen::main;
    }
    return RootScreen::launching;
}

} // namespace corvane
