#pragma once

#include "Shell/AppMover.h"

#include <QString>

namespace corvane::MoveToApplicationsDecisions {

QString explanation(AppMover::Plan plan);
QString mainLabel(AppMover::Plan plan, bool busy);
inline const QString failureText = QStringLiteral(
    "CorvaneVPN couldn't move itself, which usually means this account can't change ~/Applications. Drag "
    "CorvaneVPN into ~/Applications in the file manager window, then open it from there.");

// An equal or newer copy already in ~/Applications is opened at once, without a click, unless a
// move runs, the prompt is a still picture, or that copy is not this application.
bool opensOnItsOwn(AppMover::Plan plan, bool busy, bool snapshot, bool installedCopyIsOurs);

} // namespace corvane::MoveToApplicationsDecisions
