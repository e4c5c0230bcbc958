#pragma once

// Every declared operation, as X(method, Type): `method` is the operation identifier and the name
// of its requirement on APIProtocol, `Type` its struct under corvane::Operations. Each group's
// header declares its operations and its own list macro; this list joins the groups.

// Sign-in to invitations.
#include "API/Operations/AuthOperations.h"
#include "API/Operations/CheckoutOperations.h"
#include "API/Operations/DataExportOperations.h"
#include "API/Operations/DedicatedIpOperations.h"
#include "API/Operations/DeviceOperations.h"
#include "API/Operations/InvitationOperations.h"
#include "API/Operations/InvoiceOperations.h"
#include "API/Operations/LocationOperations.h"
#include "API/Operations/ProfileOperations.h"

#define CORVANE_API_OPERATIONS(X)                                                                            \
    CORVANE_AUTH_OPERATIONS(X)                                                                               \
    CORVANE_CHECKOUT_OPERATIONS(X)                                                                           \
    CORVANE_DEDICATED_IP_OPERATIONS(X)                                                                       \
    CORVANE_DEVICE_OPERATIONS(X)                                                                             \
    CORVANE_INVOICE_OPERATIONS(X)                                                                            \
    CORVANE_LOCATION_OPERATIONS(X)                                                                           \
    CORVANE_PROFILE_OPERATIONS(X) CORVANE_DATA_EXPORT_OPERATIONS(X) CORVANE_INVITATION_OPERATIONS(X)
