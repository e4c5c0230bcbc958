#include "Views/Protection/ProtectionDialogs.h"

#include "Protection/ProtectionModel.h"

#include "Kit/Text/PlainText.h"
#include "Tasks/Launch.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace corvane::ProtectionDialogs {

namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("ProtectionViews", text);
}
} // namespace

QMessageBox* confirmTurnOff(QWidget* parent, ProtectionModel& protection) {
    auto* box = plainMessageBox(QMessageBox::Warning, tr("Turn off phishing protection?"),
                                ProtectionModel::turnOffWarning, QMessageBox::Cancel, parent);
    box->setObjectName(QStringLiteral("confirmTurnOff"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* turnOff = box->addButton(tr("Turn Off"), QMessageBox::DestructiveRole);
    turnOff->setObjectName(QStringLiteral("turnOff"));
    QPointer<ProtectionModel> model(&protection);
    QObject::connect(turnOff, &QPushButton::clicked, &protection, [model] {
        if (model)
            launch(model->setLevel(PhishingProtection::off), model);
    });
    box->open();
    return box;
}

QMessageBox* confirmPause(QWidget* parent, ProtectionModel& protection, qint64 minutes) {
    auto* box = plainMessageBox(QMessageBox::Question, tr("Pause phishing protection?"),
                                ProtectionModel::pauseQuestion(minutes), QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("confirmPause"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* pause = box->addButton(tr("Pause"), QMessageBox::AcceptRole);
    pause->setObjectName(QStringLiteral("pause"));
    box->addButton(QMessageBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    QPointer<ProtectionModel> model(&protection);
    QObject::connect(pause, &QPushButton::clicked, &protection, [model, minutes] {
        if (model)
            launch(model->pause(minutes), model);
    });
    box->open();
    return box;
}

} // namespace corvane::ProtectionDialogs
