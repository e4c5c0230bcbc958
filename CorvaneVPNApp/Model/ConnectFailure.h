#pragma once

#include "Problems/APIProblem.h"
#include "Problems/FailureReason.h"

#include <QString>

#include <exception>
#include <optional>

namespace corvane {

// What a failed configuration request or tunnel hand-off of a connect comes to: nothing at all
// (cancelled, or overtaken by a newer connect), the wait for a location the service is starting,
// or one failure for the connection machine.
struct ConnectFailure {
    enum class Effect { silent, locationStarting, failed };

    Effect effect = Effect::silent;
    FailureReason reason = FailureReason::serviceUnavailable;
    // The "location_starting" problem, for its estimate.
    std::optional<APIProblem> problem;
    // The line for the log; empty when nothing is logged.
    QString logLine;
    bool logAsError = false;

    // `superseded`: the connect was cancelled or a newer one started meanwhile; that is tested
    // first, so an old attempt's late answer never fails the attempt that replaced it.
    static ConnectFailure from(std::exception_ptr error, bool superseded);
};

} // namespace corvane
