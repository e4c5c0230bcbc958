#pragma once

// Every declared operation, as X(method, Type): `method` is the operation identifier and the name
// of its requirement on APIProtocol, `Type` its struct under corvane::Operations. Each group's
// header declares its operations and its own list macro; this list joins the groups.

// Two-factor settings to web payments; the list below keeps the order of the operation table.
#include "API/Operations/NotificationOperations.h"
#include "API/Operations/PaymentMethodAndPlanOperations.h"
#include "API/Operations/PhoneAndReferralOperations.h"
#include "API/Operations/PushInstallationAndStatusOperations.h"
#include "API/Operations/SignInSessionOperations.h"
#include "API/Operations/SubscriptionOperations.h"
#include "API/Operations/TeamMemberOperations.h"
#include "API/Operations/TeamOperations.h"
#include "API/Operations/ThreatAndWebPaymentOperations.h"
#include "API/Operations/TwoFactorOperations.h"

#define CORVANE_API_OPERATIONS(X)                                                                            \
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
