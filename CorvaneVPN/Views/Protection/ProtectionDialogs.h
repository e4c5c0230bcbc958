#pragma once

#include <QtGlobal>

class QWidget;

namespace corvane {

class ConfirmSheet;
class ProtectionModel;

// The two questions every protection view asks the same way; the model is called only on the
// confirming button. Both are sheets of the view that asks, going with it.
namespace ProtectionDialogs {

// "Turn off phishing protection?" with a destructive "Turn Off".
ConfirmSheet* confirmTurnOff(QWidget* owner, ProtectionModel& protection);
// "Pause phishing protection?" with "Pause" and "Cancel".
ConfirmSheet* confirmPause(QWidget* owner, ProtectionModel& protection, qint64 minutes = 15);

} // namespace ProtectionDialogs

} // namespace corvane
