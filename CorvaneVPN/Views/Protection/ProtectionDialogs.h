#pragma once

#include <QtGlobal>

class QMessageBox;
class QWidget;

namespace corvane {

class ProtectionModel;

// The two questions every protection view asks the same way; the model is called only on the
// confirming button. Both are window-modal and delete themselves when closed.
namespace ProtectionDialogs {

// "Turn off phishing protection?" with a destructive "Turn Off".
QMessageBox* confirmTurnOff(QWidget* parent, ProtectionModel& protection);
// "Pause phishing protection?" with "Pause" and "Cancel".
QMessageBox* confirmPause(QWidget* parent, ProtectionModel& protection, qint64 minutes = 15);

} // namespace ProtectionDialogs

} // namespace corvane
