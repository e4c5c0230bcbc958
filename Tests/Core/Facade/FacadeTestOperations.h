#pragma once

// Operations of the service, declared here as the operation list will declare them, for driving
// the facade's call pattern end to end; and the JSON bodies the local server answers with.

#include "API/Operations/ProblemResponse.h"
#include "API/Schemas/DeviceSchemas.h"
#include "API/Schemas/UserSchemas.h"
#include "Facade/Conversion/DeviceConversion.h"
#include "Facade/CorvaneVPNAPI.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane::facadetest {

namespace Schemas = Components::Schemas;
using Operations::ProblemResponse;

// POST /devices, answered 201.
struct RegisterDevice {
    static constexpr api::OperationID id = api::OperationID::registerDevice;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        api::IdempotentHeaders<AcceptableContentType> headers;
        api::JsonRequestBody<Schemas::RegisterDevicePayload> body;
    };
    using Output = api::Output<api::Status<201, api::Json<Schemas::DataDevice>>, ProblemResponse<400>,
                               ProblemResponse<401>, ProblemResponse<409>, ProblemResponse<500>>;
};

// GET /me, answered 200.
struct GetMe {
    static constexpr api::OperationID id = api::OperationID::getMe;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        api::AcceptHeaders<AcceptableContentType> headers;
    };
    using Output = api::Output<api::Status<200, api::Json<Schemas::DataUser>>, ProblemResponse<401>,
                               ProblemResponse<500>>;
};

// GET /devices, answered 200.
struct ListDevices {
    static constexpr api::OperationID id = api::OperationID::listDevices;
    using AcceptableContentType = api::JsonContentTypes;
    struct Input {
        api::AcceptHeaders<AcceptableContentType> headers;
    };
    using Output = api::Output<api::Status<200, api::Json<Schemas::DataDeviceList>>, ProblemResponse<401>,
                               ProblemResponse<500>>;
};

// The facade methods of these operations, in the shape of every facade method.
inline QCoro::Task<Device> registerDevice(const CorvaneVPNAPI& api, QString name) {
    RegisterDevice::Input input;
    input.body.json = {QStringLiteral("1.0"), std::move(name),
                       Schemas::RegisterDevicePayload::PlatformPayload::linux, QStringLiteral("cHVibGlj")};
    QCoro::Task<RegisterDevice::Output> sending = api.perform<RegisterDevice>(std::move(input));
    const RegisterDevice::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.created().body.json.data);
}

inline QCoro::Task<QList<Device>> listDevices(const CorvaneVPNAPI& api) {
    QCoro::Task<ListDevices::Output> sending = api.perform<ListDevices>({});
    const ListDevices::Output output = co_await std::move(sending);
    QList<Device> devices;
    for (const Schemas::Device& device : output.ok().body.json.data.items)
        devices.append(convert::toDomain(device));
    co_return devices;
}

inline QCoro::Task<QString> myEmail(const CorvaneVPNAPI& api) {
    QCoro::Task<GetMe::Output> sending = api.perform<GetMe>({});
    const GetMe::Output output = co_await std::move(sending);
    co_return output.ok().body.json.data.email;
}

inline QString isoDate(const QDateTime& date) {
    return date.toUTC().toString(Qt::ISODateWithMs);
}

inline QJsonObject userJson() {
    QJsonObject notifications;
    for (const char* key : {"accountPush", "announcementsPush", "productNews", "renewalEmail", "renewalPush",
                            "renewalWhatsapp", "securityEmail", "securityPush"})
        notifications.insert(QLatin1String(key), false);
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
    QJsonObject session{{"accessToken", access},
                        {"csrfToken", "csrf"},
                        {"expiresAt", isoDate(now.addSecs(3600))},
                        {"user", userJson()}};
    if (refresh)
        session.insert(QStringLiteral("refreshToken"), *refresh);
    return QJsonDocument(QJsonObject{{"data", session}});
}

inline QJsonObject deviceJson(const QString& id, const QString& name) {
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

inline QJsonDocument deviceListDocument(int count) {
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(deviceJson(QStringLiteral("d-%1").arg(i), QStringLiteral("Device %1").arg(i)));
    return QJsonDocument(QJsonObject{
        {"data", QJsonObject{{"items", items}, {"usage", QJsonObject{{"used", count}, {"limit", 10}}}}}});
}

} // namespace corvane::facadetest
