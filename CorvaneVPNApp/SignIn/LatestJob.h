#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>

namespace corvane {

// Runs a flow's one job to its end and hands its outcome (the failure, or none) to `settle`,
// unless the flow is gone or newer work replaced the job meanwhile (`*current` no longer equals
// `generation`; read only while the flow lives). Nobody awaits it: it catches everything itself.
QCoro::Task<> runLatestJob(QPointer<QObject> flow, const quint64* current, quint64 generation,
                           std::function<QCoro::Task<>()> job,
                           std::function<void(std::exception_ptr)> settle);

} // namespace corvane
