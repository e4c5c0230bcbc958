#pragma once

#include <QString>

namespace corvane {

// How the middlewares treat an operation, by its identifier.

// Never signed: the sign-in steps, the refresh itself and the public location list.
bool isPublicOperation(const QString& operationID);
// Signed only when a session exists: the steps that also serve a step-up of a signed-in user.
bool isOptionallySignedOperation(const QString& operationID);
// Sent without an idempotency key even though their method is unsafe: sign-in, refresh, logout.
bool isOperationWithoutIdempotencyKey(const QString& operationID);

} // namespace corvane
