#pragma once

#include <QtGlobal>

#include <functional>

class QWidget;

namespace corvane {

class ConfirmSheet;
class ProtectionModel;

// The two questions every protection view asks the same way; the model is called only on the
// confirming button. Both are sheets of the view that asks, going with it.
namespace ProtectionDialogs {

// "Turn off phishing protection?" with a destructive "Turn Off", which saves the level through the
// model, or does `turnOff` when given (a view that shows its own saving state saves through it).
ConfirmSheet* confirmTurnOff(QWidget* owner, ProtectionModel& protection, std::function<void()> turnOff = {});
// "Pause phishing protection?" with "Pause" and "Cancel".
ConfirmSheet* confirmPause(QWidget* owner, ProtectionModel& protection, qint64 minutes = 15);

} // namespace ProtectionDialogs

} // namespace corvane
