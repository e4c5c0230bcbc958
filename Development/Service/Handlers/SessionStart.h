#pragma once

// A new session of the account, started by any way of signing in.

#include "AccountState.h"

namespace corvane::development {

// The session for a sign-in; a refresh passes the old one to carry its id, label and start over.
Schemas::Session startSession(AccountState& account, SignedInTokens carried);

} // namespace corvane::development
