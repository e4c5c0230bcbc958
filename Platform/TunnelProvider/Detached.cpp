/*
 * Runs a coroutine without an awaiter and logs any std::exception it ends with.
 */
#include "TunnelProvider/Detached.h"

#include <Log/Logger.h>

#include <exception>

namespace corvane::platform {

namespace {

QCoro::Task<> guarded(QCoro::Task<void> task, QString what) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        static const Logger log(QStringLiteral("com.hollin.corvanevpn.mac"), QStringLiteral("tasks"));
        log.error("%1: %2", {publicValue(what), publicValue(QString::fromUtf8(error.what()))});
    }
}

} // namespace

void runDetached(QCoro::Task<void> task, QString what) {
    // QCoro tasks start at once, and dropping the returned handle does not stop the coroutine; its
    // frame owns the task and the label.
    guarded(std::move(task), std::move(what));
}

} // namespace corvane::platform
