#pragma once

// Every declared operation, as X(method, Type): `method` is the operation identifier and the name
// of its requirement on APIProtocol, `Type` its struct under corvane::Operations. Each group's
// header declares its operations and its own list macro; this list joins the groups.

#define CORVANE_API_OPERATIONS(X)
