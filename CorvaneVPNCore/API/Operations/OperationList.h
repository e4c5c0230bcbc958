#pragma once

// Every declared operation, as X(method, Type): `method` is the operation identifier and the name
// of its requirement on APIProtocol, `Type` its struct under corvane::Operations. Each group's
// header declares its operations and its own list macro; this list joins the groups in the order
// of the operation table.

#include "API/Operations/AuthOperations.h"
#include "API/Operations/CheckoutOperations.h"
#include "API/Operations/DataExportOperations.h"
#include "API/Operations/DedicatedIpOperations.h"
#include "API/Operations/DeviceOperations.h"
#include "API/Operations/InvitationOperations.h"
#include "API/Operations/InvoiceOperations.h"
#include "API/Operations/LocationOperations.h"
#include "API/Operations/NotificationOperations.h"
#include "API/Operations/PaymentMethodAndPlanOperations.h"
#include "API/Operations/PhoneAndReferralOperations.h"
#include "API/Operations/ProfileOperations.h"
#include "API/Operations/PushInstallationAndStatusOperations.h"
#include "API/Operations/SignInSessionOperations.h"
#include "API/Operations/SubscriptionOperations.h"
#include "API/Operations/TeamMemberOperations.h"
#include "API/Operations/TeamOperations.h"
#include "API/Operations/ThreatAndWebPaymentOperations.h"
#include "API/Operations/TwoFactorOperations.h"

#define CORVANE_API_OPERATIONS(X)                                                                            \
    CORVANE_AUTH_OPERATIONS(X)                                                                               \
    CORVANE_CHECKOUT_OPERATIONS(X)                                                                           \
    CORVANE_DEDICATED_IP_OPERATIONS(X)                                                                       \
    CORVANE_DEVICE_OPERATIONS(X)                                                                             \
    CORVANE_INVOICE_OPERATIONS(X)                                                                            \
    CORVANE_LOCATION_OPERATIONS(X)                                                                           \
    CORVANE_PROFILE_OPERATIONS(X)                                                                            \
    CORVANE_DATA_EXPORT_OPERATIONS(X)                                                                        \
    CORVANE_INVITATION_OPERATIONS(X)                                                                         \
    CORVANE_TWO_FACTOR_OPERATIONS(X)                                                                         \
    CORVANE_PHONE_AND_REFERRAL_OPERATIONS(X)                                                                 \
    CORVANE_SIGN_IN_SESSION_OPERATIONS(X)                                                                    \
    CORVANE_NOTIFICATION_OPERATIONS(X)                                                                       \
    CORVANE_PAYMENT_METHOD_AND_PLAN_OPERATIONS(X)                                                            \
    CORVANE_PUSH_INSTALLATION_AND_STATUS_OPERATIONS(X)                                                       \
    CORVANE_SUBSCRIPTION_OPERATIONS(X)                                                                       \
    CORVANE_TEAM_OPERATIONS(X)                                                                               \
    CORVANE_TEAM_MEMBER_OPERATIONS(X)                                                                        \
    CORVANE_THREAT_AND_WEB_PAYMENT_OPERATIONS(X)
