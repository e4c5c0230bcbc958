#pragma once

#include "Model/AppModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace corvane::test {

// Turns the event loop until the model's tunnel commands (a stop, a settings push) have run, for at
// most ten seconds; true when they all did. A command runs on after its model went, holding parts
// of it, so a test lets them end first.
inline bool tunnelCommandsSettled(AppModel& model) {
    QDeadlineTimer limit(10000);
    while (model.tunnelCommands().pending() > 0 && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return model.tunnelCommands().pending() == 0;
}

} // namespace corvane::test
