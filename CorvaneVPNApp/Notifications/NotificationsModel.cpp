/*
 * Gives the model's set-up, sign-out and reload calls bodies that drop their arguments and keep no
 * state; the start and reload coroutines finish without suspending.
 */
#include "Notifications/NotificationsModel.h"

namespace corvane {

NotificationsModel::NotificationsModel(CorvaneVPNAPI*, const QString&, Defaults*, QObject* parent)
    : QObject(parent) {}

void NotificationsModel::setOnCheckPlacement(std::function<QCoro::Task<void>()>) {}

void NotificationsModel::setRegisterForRemoteNotifications(std::function<void()>) {}

QCoro::Task<void> NotificationsModel::start(std::optional<QString>) {
    co_return;
}

void NotificationsModel::signOut() {}

QCoro::Task<void> NotificationsModel::reload() {
    co_return;
}

} // namespace corvane
