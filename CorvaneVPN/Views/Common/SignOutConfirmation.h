#pragma once

#include <QString>

class QWidget;

namespace corvane {

class AppModel;
class ConfirmSheet;

// Asks "Sign out of this computer?" over the window of `owner`, with `message` under the title
// (none when empty); "Sign Out" signs out through the model, Return and Escape cancel.
ConfirmSheet* confirmSignOut(QWidget* owner, AppModel& model, const QString& message = {});

} // namespace corvane
