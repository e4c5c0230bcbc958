/*
 * Splits the payment statuses into final ones and ones still in progress.
 */
#include "Billing/Checkout.h"

namespace corvane {

bool Checkout::isFinished() const {
    switch (status) {
    case Status::paid:
    case Status::failed:
    case Status::expired:
        return true;
    case Status::awaitingPayment:
    case Status::processing:
        return false;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

} // namespace corvane
