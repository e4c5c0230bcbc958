/*
 * Builds complete JSON records with fixed values, to be wrapped in a response and handed to the
 * test server before a call is made. The caller chooses just what a test needs to tell apart, such
 * as an id, a plan code or a status. Each call returns a new object, so changing one body doesn't
 * affect another.
 */
#pragma once

// Records as the service writes them, for answering the facade's calls.

#include <QJsonArray>
#include <QJsonObject>

namespace corvane::facadetest {

// City, country and load are the same for any code, so two locations built here can be told apart
// by code alone.
inline QJsonObject locationBody(const QString& code) {
    return {{"capacityState", "on_demand"},
            {"city", "Lagos"},
            {"code", code},
            {"country", "Nigeria"},
            {"countryCode", "NG"},
            {"dedicatedAvailable", 2},
            {"loadBand", "low"},
            {"status", "online"},
            {"supportsDedicated", true}};
}

// Owned by a user and without checks or members, so a list response needs no nested records.
inline QJsonObject dedicatedIpBody(const QString& id) {
    return {{"address", "198.51.100.7"},
            {"canManage", true},
            {"checks", QJsonArray{}},
            {"currency", "USD"},
            {"healthScore", 80},
            {"id", id},
            {"included", true},
            {"leasedAt", "2027-05-01T09:30:00Z"},
            {"memberIds", QJsonArray{}},
            {"monthlyAmountMinor", 500},
            {"locationCode", "gb-lon"},
            {"members", QJsonArray{}},
            {"owner", QJsonObject{{"id", "u-1"}, {"kind", "user"}, {"name", "Ada"}}},
            {"status", "active"}};
}

// The plan code is that of the answer, not of a request: a test can ask for one plan and be
// answered with another to see which is returned.
inline QJsonObject subscriptionBody(const QString& planCode = QStringLiteral("plus")) {
    return {{"addons", QJsonArray{}},
            {"amountMinor", 450000},
            {"cancelAtPeriodEnd", false},
            {"currency", "NGN"},
            {"currentPeriodEnd", "2027-06-01T09:30:00Z"},
            {"currentPeriodStart", "2027-05-01T09:30:00Z"},
            {"deviceLimit", 5},
            {"id", "s-1"},
            {"interval", "month"},
            {"planCode", planCode},
            {"priceId", "p-1"},
            {"renewMethod", "card"},
            {"status", "active"}};
}

inline QJsonObject teamBody(const QString& id) {
    return {{"billedToYou", true},
            {"billingOwnerName", "Ada"},
            {"createdAt", "2027-05-01T09:30:00Z"},
            {"currentRole", "owner"},
            {"defaultDeviceLimit", 3},
            {"id", id},
            {"memberCount", 4},
            {"name", "Crew"},
            {"paidSeats", 5},
            {"planActive", true},
            {"seatsUsed", 4}};
}

inline QJsonObject memberBody(const QString& id, const QString& status) {
    return {{"dedicatedIps", QJsonArray{}},
            {"deviceLimit", 3},
            {"devicesInUse", 1},
            {"email", id + QStringLiteral("@example.com")},
            {"id", id},
            {"invitedAt", "2027-04-01T09:30:00Z"},
            {"mfaEnabled", true},
            {"name", "Bo"},
            {"role", "admin"},
            {"status", status}};
}

} // namespace corvane::facadetest
