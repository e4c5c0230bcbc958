/*
 * Builds the two confirmation sheets and returns each to its caller with an object name set. The
 * callback is moved into the confirming choice; nothing here runs it.
 */
#include "Views/Protection/ProtectionDialogs.h"

#include "Protection/ProtectionModel.h"

#include "Kit/Sheet/Confirm.h"

#include <QCoreApplication>

namespace corvane::ProtectionDialogs {

namespace {
// A free function has no class context for translation, so the lookup names one, shared by both
// questions.
QString tr(const char* text) {
    return QCoreApplication::translate("ProtectionViews", text);
}
} // namespace

ConfirmSheet* confirmTurnOff(QWidget* owner, std::function<void()> turnOff) {
    ConfirmSheet* sheet =
        confirm(owner, {.title = tr("Turn off phishing protection?"),
                        .message = ProtectionModel::turnOffWarning,
                        .choices = {{QStringLiteral("turnOff"), tr("Turn Off"), true, std::move(turnOff)}},
                        .defaultChoice = -1});
    sheet->setObjectName(QStringLiteral("confirmTurnOff"));
    return sheet;
}

// The minutes go into the question's text alone; the callback has to pause for the same length
// itself.
ConfirmSheet* confirmPause(QWidget* owner, qint64 minutes, std::function<void()> pause) {
    ConfirmSheet* sheet =
        confirm(owner, {.title = tr("Pause phishing protection?"),
                        .message = ProtectionModel::pauseQuestion(minutes),
                        .choices = {{QStringLiteral("pause"), tr("Pause"), false, std::move(pause)}}});
    sheet->setObjectName(QStringLiteral("confirmPause"));
    return sheet;
}

} // namespace corvane::ProtectionDialogs
