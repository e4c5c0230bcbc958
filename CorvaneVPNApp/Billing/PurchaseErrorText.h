#pragma once

#include <QString>

#include <exception>

namespace corvane {

// The sentence for a failed purchase or billing call. A refusal by the service gives its own
// words (a few known problems have fixed sentences); anything else (a transport failure, a
// cancellation, an error of our own) gives the caller's fallback. Never an empty text: a problem
// whose detail is blank shows its title, and one without a title the fallback.
QString purchaseErrorText(const std::exception_ptr& error, const QString& fallback);

} // namespace corvane
