/*
 * Drives the facade's call pattern from the outside and supplies the JSON that the local server
 * replies with. Each coroutine takes the client from the facade, has one operation performed on
 * it, awaits the output and turns the body of the expected status into a domain value or a plain
 * string. The JSON builders are the other half: small ones for a user or a device are wrapped in a
 * "data" object by the document builders. Their values are fixed except where a parameter says
 * otherwise, so tests can compare against literals.
 */
#pragma once

// Calls of the service's operations in the shape of every facade method, for driving the call
// pattern end to end; and the JSON bodies the local server answers with.

#include "API/Operations/DeviceOperations.h"
#include "API/Operations/ProfileOperations.h"
#include "API/Schemas/DeviceSchemas.h"
#include "API/Schemas/UserSchemas.h"
#include "Facade/Conversion/AccountConversion.h"
#include "Facade/Conversion/DeviceConversion.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/FacadeCall.h"
#include "Facade/FacadeClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane::facadetest {

namespace Schemas = Components::Schemas;
using Operations::GetAccess;
using Operations::GetMe;
using Operations::ListDevices;
using Operations::RegisterDevice;

// The facade methods of these operations, in the shape of every facade method.
inline QCoro::Task<Device> registerDevice(const CorvaneVPNAPI& api, QString name) {
    // The name is taken by value and moved into the input, so the coroutine keeps no reference to
    // the caller's string once it is suspended.
    RegisterDevice::Input input;
    input.body.json = {QStringLiteral("1.0"), std::move(name),
                       Schemas::RegisterDevicePayload::PlatformPayload::linux, QStringLiteral("cHVibGlj")};
    QCoro::Task<RegisterDevice::Output> sending =
        perform<RegisterDevice>(*facadeClient(api), std::move(input));
    const RegisterDevice::Output output = co_await std::move(sending);
    // Registration is answered with 201, hence created() here, where the other operations read
    // ok().
    co_return convert::toDomain(output.created().body.json.data);
}

inline QCoro::Task<QList<Device>> listDevices(const CorvaneVPNAPI& api) {
    QCoro::Task<ListDevices::Output> sending = perform<ListDevices>(*facadeClient(api), {});
    const ListDevices::Output output = co_await std::move(sending);
    // The devices keep the order in which the service listed them; the usage numbers sent beside
    // the items are dropped.
    QList<Device> devices;
    for (const Schemas::Device& device : output.ok().body.json.data.items)
        devices.append(convert::toDomain(device));
    co_return devices;
}

inline QCoro::Task<QString> myEmail(const CorvaneVPNAPI& api) {
    QCoro::Task<GetMe::Output> sending = perform<GetMe>(*facadeClient(api), {});
    const GetMe::Output output = co_await std::move(sending);
    co_return output.ok().body.json.data.email;
}

inline QCoro::Task<Access> access(const CorvaneVPNAPI& api) {
    QCoro::Task<GetAccess::Output> sending = perform<GetAccess>(*facadeClient(api), {});
    const GetAccess::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

inline QString isoDate(const QDateTime& date) {
    // Always in UTC and with milliseconds: 1800000000 seconds since 1970 gives
    // 2027-01-15T08:00:00.000Z.
    return date.toUTC().toString(Qt::ISODateWithMs);
}

inline QJsonObject userJson() {
    QJsonObject notifications;
    // All eight switches start as false, so a test has to name only the ones it wants on.
    for (const char* key : {"accountPush", "announcementsPush", "productNews", "renewalEmail", "renewalPush",
                            "renewalWhatsapp", "securityEmail", "securityPush"})
        notifications.insert(QLatin1String(key), false);
    // myEmail() returns the address given here, and tests compare it as a literal, so the two must
    // change together.
    return {{"country", "NG"},
            {"createdAt", "2024-05-01T09:30:00Z"},
            {"email", "ada@example.com"},
            {"id", "u-1"},
            {"isStaff", false},
            {"mfaEnabled", false},
            {"mfaRequired", false},
            {"name", "Ada"},
            {"notifications", notifications},
            {"preferredCurrency", "NGN"},
            {"referralCode", "ADA1"},
            {"status", "active"},
            {"trialUsed", true}};
}

// {"data": Session} with the given tokens, the access token valid for an hour after `now`.
inline QJsonDocument sessionDocument(const QString& access, const std::optional<QString>& refresh,
                                     const QDateTime& now) {
    // The expiry is counted from the caller's time, not from the real clock. A session that runs
    // on a fixed clock would otherwise see a token that is long expired or valid for years.
    QJsonObject session{{"accessToken", access},
                        {"csrfToken", "csrf"},
                        {"expiresAt", isoDate(now.addSecs(3600))},
                        {"user", userJson()}};
    // Without a refresh token the key is left out altogether, not sent as null; this is how a test
    // plays a service that does not replace the token.
    if (refresh)
        session.insert(QStringLiteral("refreshToken"), *refresh);
    return QJsonDocument(QJsonObject{{"data", session}});
}

inline QJsonObject deviceJson(const QString& id, const QString& name) {
    // The creation time has a fraction of a second here and none in userJson(), so both forms pass
    // through the date parsing.
    return {{"appVersion", "1.0"},
            {"createdAt", "2024-05-01T09:30:00.250Z"},
            {"id", id},
            {"innerIpV4", "10.0.0.2"},
            {"name", name},
            {"ownerName", "Ada"},
            {"platform", "linux"},
            {"state", "idle"},
            {"usesDedicatedIp", false}};
}

inline QJsonDocument deviceDocument(const QString& id, const QString& name) {
    return QJsonDocument(QJsonObject{{"data", deviceJson(id, name)}});
}

inline QJsonDocument accessDocument() {
    return QJsonDocument(QJsonObject{
        {"data",
         QJsonObject{
             {"active", true},
             {"adFilter", true},
             {"dedicatedIps", QJsonObject{{"personal", 1}, {"teams", QJsonArray{}}}},
             {"deviceLimit", 5},
             {"devicesUsed", 2},
             {"planName", "Plus"},
             {"protection",
              QJsonObject{{"adFilter", true}, {"phishing", true}, {"strict", false}, {"teamPolicy", false}}},
             {"source", "personal_plan"}}}});
}

inline QJsonDocument deviceListDocument(int count) {
    QJsonArray items;
    // A count of 3 gives d-0, d-1 and d-2 with 3 of 10 used; 0 gives an empty list. The limit
    // stays 10 whatever the count.
    for (int i = 0; i < count; ++i)
        items.append(deviceJson(QStringLiteral("d-%1").arg(i), QStringLiteral("Device %1").arg(i)));
    return QJsonDocument(QJsonObject{
        {"data", QJsonObject{{"items", items}, {"usage", QJsonObject{{"used", count}, {"limit", 10}}}}}});
}

} // namespace corvane::facadetest
