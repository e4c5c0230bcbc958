#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace corvane {

class AppModel;
class ConfirmSheet;

// What signing out costs, under the question where a page names it.
QString signOutMessage(qint64 deviceLimit);

// Asks "Sign out of this computer?" over the window of `owner`, with `message` under the title
// (none when empty); "Sign Out" signs out through the model, Return and Escape cancel.
ConfirmSheet* confirmSignOut(QWidget* owner, AppModel& model, const QString& message = {});
// The same question, where "Sign Out" runs `signOut` (a screen's flow).
ConfirmSheet* confirmSignOut(QWidget* owner, std::function<void()> signOut, const QString& message = {});

} // namespace corvane
