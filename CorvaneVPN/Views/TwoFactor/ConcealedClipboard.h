#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

namespace corvane {

class TimerSource;

// Puts a secret (an authenticator key, recovery codes) on the clipboard marked as secret for
// clipboard managers, and takes it off again two minutes later while the clipboard still holds
// exactly that copy: the same text, still marked, and still ours where the platform tells. Only
// the last copy's clearing can act; it outlives the view that copied. Main thread.
namespace ConcealedClipboard {

// The type by which clipboard managers on the desktop recognise a secret, and its value.
inline constexpr const char* kHintType = "x-kde-passwordManagerHint";
inline constexpr const char* kHintValue = "secret";
inline constexpr std::chrono::seconds kClearAfter{120};

void copy(const QString& text);
// Marks the copy as secret but leaves it on the clipboard.
void copyMarked(const QString& text);
// Tests move the clearing by hand; the system's waits by default.
void setTimerSource(TimerSource* source);

} // namespace ConcealedClipboard

} // namespace corvane
