/*
 * Recovers a typed problem from a stored exception by rethrowing it and sorting it by type.
 */
#include "Model/ServiceProblem.h"

namespace corvane {

std::optional<APIProblem> serviceProblem(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined, so it is answered first.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const APIProblem& problem) {
        return problem;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace corvane
