#pragma once

// How the notification model awaits the service: a failed call is an outcome to look at, not an
// exception, and the model is re-checked after every suspension.

#include "Tasks/FailureDescription.h"
#include "Tasks/Launch.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace corvane {

template <typename T> struct Settled {
    std::optional<T> value; // present exactly when the call succeeded
    std::exception_ptr error;

    bool succeeded() const { return !error; }
    // The failure as a line for the log.
    QString description() const { return error ? describe(error) : QStringLiteral("unknown error"); }
};

// Awaits the call on behalf of `context`: its value or its error, or ContextDestroyed when the
// context went away meanwhile, whatever the call's outcome.
template <typename T> QCoro::Task<Settled<T>> settled(QObject* context, QCoro::Task<T> call) {
    const QPointer<QObject> alive(context);
    Settled<T> outcome;
    try {
        T value = co_await std::move(call);
        outcome.value.emplace(std::move(value));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    if (!alive)
        throw ContextDestroyed();
    co_return outcome;
}

inline QCoro::Task<Settled<std::monostate>> settled(QObject* context, QCoro::Task<> call) {
    const QPointer<QObject> alive(context);
    Settled<std::monostate> outcome;
    try {
        co_await std::move(call);
        outcome.value.emplace();
    } catch (...) {
        outcome.error = std::current_exception();
    }
    if (!alive)
        throw ContextDestroyed();
    co_return outcome;
}

} // namespace corvane
