/*
 * Runs actions as detached coroutines and counts those under way. Each start adds one and each end
 * takes one away, so busyChanged fires only from 0 to 1 and from 1 to 0.
 */
#include "Billing/SheetActions.h"

#include "Billing/PurchaseErrorText.h"
#include "Tasks/Launch.h"

#include <QPointer>

namespace corvane {

SheetActions::SheetActions(QString fallback, QObject* parent)
    : QObject(parent), m_fallback(std::move(fallback)) {}

void SheetActions::run(Action action) {
    setMessage(std::nullopt);
    if (++m_running == 1)
        Q_EMIT busyChanged();
    launch(perform(std::move(action), QPointer<SheetActions>(this)));
}

// Static, with the action as a parameter kept in the coroutine's frame, so a lambda's captures
// outlast the await even when the object is gone.
QCoro::Task<> SheetActions::perform(Action action, QPointer<SheetActions> self) {
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        self->finished(failure);
}

void SheetActions::finished(std::exception_ptr failure) {
    if (failure)
        setMessage(purchaseErrorText(failure, m_fallback));
    if (--m_running == 0)
        Q_EMIT busyChanged();
}

void SheetActions::setMessage(std::optional<QString> value) {
    if (m_message == value)
        return;
    m_message = std::move(value);
    Q_EMIT messageChanged();
}

} // namespace corvane
