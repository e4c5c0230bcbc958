#pragma once

#include <QCoroTask>
#include <QString>

namespace corvane::platform {

// Runs a task that nobody awaits; an exception it ends with is logged under `what`, never lost
// silently and never thrown into the event loop.
void runDetached(QCoro::Task<void> task, QString what);

} // namespace corvane::platform
