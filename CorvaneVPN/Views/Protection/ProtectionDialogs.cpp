#include "Views/Protection/ProtectionDialogs.h"

#include "Protection/ProtectionModel.h"

#include "Kit/Sheet/Confirm.h"
#include "Tasks/Launch.h"

#include <QCoreApplication>
#include <QPointer>

namespace corvane::ProtectionDialogs {

namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("ProtectionViews", text);
}
} // namespace

ConfirmSheet* confirmTurnOff(QWidget* owner, ProtectionModel& protection, std::function<void()> turnOff) {
    QPointer<ProtectionModel> model(&protection);
    if (!turnOff)
        turnOff = [model] {
            if (model)
                launch(model->setLevel(PhishingProtection::off), model);
        };
    ConfirmSheet* sheet =
        confirm(owner, {.title = tr("Turn off phishing protection?"),
                        .message = ProtectionModel::turnOffWarning,
                        .choices = {{QStringLiteral("turnOff"), tr("Turn Off"), true, std::move(turnOff)}},
                        .defaultChoice = -1});
    sheet->setObjectName(QStringLiteral("confirmTurnOff"));
    return sheet;
}

ConfirmSheet* confirmPause(QWidget* owner, ProtectionModel& protection, qint64 minutes) {
    QPointer<ProtectionModel> model(&protection);
    auto pause = [model, minutes] {
        if (model)
            launch(model->pause(minutes), model);
    };
    ConfirmSheet* sheet =
        confirm(owner, {.title = tr("Pause phishing protection?"),
                        .message = ProtectionModel::pauseQuestion(minutes),
                        .choices = {{QStringLiteral("pause"), tr("Pause"), false, std::move(pause)}}});
    sheet->setObjectName(QStringLiteral("confirmPause"));
    return sheet;
}

} // namespace corvane::ProtectionDialogs
