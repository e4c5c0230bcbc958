#pragma once

#include <QtGlobal>

#include <functional>

class QWidget;

namespace corvane {

class ConfirmSheet;

// The two questions every protection view asks the same way; the answer runs only on the
// confirming button. Both are sheets of the view that asks, going with it.
namespace ProtectionDialogs {

// "Turn off phishing protection?" with a destructive "Turn Off".
ConfirmSheet* confirmTurnOff(QWidget* owner, std::function<void()> turnOff);
// "Pause phishing protection?" with "Pause" and "Cancel".
ConfirmSheet* confirmPause(QWidget* owner, qint64 minutes, std::function<void()> pause);

} // namespace ProtectionDialogs

} // namespace corvane
