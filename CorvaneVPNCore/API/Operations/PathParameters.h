/*
 * Gives each kind of path its own small aggregate of QString values, so that handing a
 * DeviceIdPath to an operation built on SessionIdPath does not compile. An operation template
 * takes one of these as its path type and stores it as the path member of Input. The defaulted
 * comparison in each struct is what allows the enclosing Input to default its own.
 */
#pragma once

// Path parameters, each filled into its operation's path in member order.

#include <QString>

namespace corvane::Operations {

struct CheckoutIdPath {
    QString checkoutId;
    friend bool operator==(const CheckoutIdPath&, const CheckoutIdPath&) = default;
};

struct DeviceIdPath {
    QString deviceId;
    friend bool operator==(const DeviceIdPath&, const DeviceIdPath&) = default;
};

struct ExportIdPath {
    QString exportId;
    friend bool operator==(const ExportIdPath&, const ExportIdPath&) = default;
};

struct FactorIdPath {
    QString factorId;
    friend bool operator==(const FactorIdPath&, const FactorIdPath&) = default;
};

struct InstallationIdPath {
    QString installationId;
    friend bool operator==(const InstallationIdPath&, const InstallationIdPath&) = default;
};

struct InvitationIdPath {
    QString invitationId;
    friend bool operator==(const InvitationIdPath&, const InvitationIdPath&) = default;
};

struct IpIdPath {
    QString ipId;
    friend bool operator==(const IpIdPath&, const IpIdPath&) = default;
};

struct LocationCodePath {
    QString code;
    friend bool operator==(const LocationCodePath&, const LocationCodePath&) = default;
};

struct NotificationIdPath {
    QString notificationId;
    friend bool operator==(const NotificationIdPath&, const NotificationIdPath&) = default;
};

struct PaymentMethodIdPath {
    QString paymentMethodId;
    friend bool operator==(const PaymentMethodIdPath&, const PaymentMethodIdPath&) = default;
};

struct SessionIdPath {
    QString sessionId;
    friend bool operator==(const SessionIdPath&, const SessionIdPath&) = default;
};

// Both members are QString, so swapping them compiles. TeamMemberPath{"t1", "m2"} puts t1 in the
// path's first slot and m2 in its second, and reordering the members would silently exchange the
// two.
struct TeamMemberPath {
    QString teamId;
    QString memberId;
    friend bool operator==(const TeamMemberPath&, const TeamMemberPath&) = default;
};

struct TeamPath {
    QString teamId;
    friend bool operator==(const TeamPath&, const TeamPath&) = default;
};

} // namespace corvane::Operations
