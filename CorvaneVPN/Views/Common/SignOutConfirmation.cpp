/*
 * Asks for confirmation before signing out, through a confirm sheet with one choice besides
 * cancelling. Both overloads end in the same confirm() call: the model one only wraps the model's
 * sign-out task in a callback and hands it to the other, so title and choice are written once.
 */
#include "Views/Common/SignOutConfirmation.h"

#include "Kit/Sheet/Confirm.h"
#include "Tasks/Launch.h"

#include "Model/AppModel.h"

#include <QCoreApplication>
#include <QPointer>

namespace corvane {

QString signOutMessage(qint64 deviceLimit) {
    return QCoreApplication::translate("SignOutConfirmation",
                                       "Signing out stops the VPN and frees one of your %1 device slots.")
        .arg(deviceLimit);
}

ConfirmSheet* confirmSignOut(QWidget* owner, AppModel& model, const QString& message) {
    return confirmSignOut(
        owner,
        [model = QPointer<AppModel>(&model)] {
            // The sheet can still be open when the model is destroyed; the QPointer then reads
            // null and the choice does nothing.
            if (model)
                launch(model->signOut(), model.data());
        },
        message);
}

ConfirmSheet* confirmSignOut(QWidget* owner, std::function<void()> signOut, const QString& message) {
    return confirm(owner,
                   {.title = QCoreApplication::translate("SignOutConfirmation", "Sign out of this computer?"),
                    .message = message,
                    .choices = {{QStringLiteral("confirmSignOut"),
                                 QCoreApplication::translate("SignOutConfirmation", "Sign Out"), true,
                                 std::move(signOut)}},
                    // Signing out is not undone by a stray Return.
                    .defaultChoice = -1});
}

} // namespace corvane
