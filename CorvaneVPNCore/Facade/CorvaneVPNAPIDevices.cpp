/*
 * Manages the account's devices, from registration through settings, placement and configs to
 * removal, and checks or reports threat domains. A method fills an operation's input and hands it
 * to a call helper with the client; a lambda then picks the payload out of the answer and builds
 * the domain value. Both ways of changing a device meet in one coroutine, so their answers are
 * read alike. Nothing is cached between calls: each result reflects just the answer it came from.
 */
#include "API/Operations/DeviceOperations.h"
#include "API/Operations/ThreatAndWebPaymentOperations.h"
#include "Facade/Conversion/ConversionRules.h"
#include "Facade/Conversion/DeviceConversion.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/FacadeCall.h"

namespace corvane {

namespace Schemas = Components::Schemas;

namespace {

// Limit passed to truncatedDeviceName for the note of a threat report, in whatever unit that
// function counts.
constexpr qsizetype maxReportNoteLength = 500;

// Shared end of renameDevice and updateDevice. Its parameters are taken by value because both
// callers return the task without awaiting it: the coroutine frame must own the id and body, as
// references to the callers' locals would dangle.
QCoro::Task<Device> sendDeviceUpdate(Client client, QString deviceId, Schemas::UpdateDevicePayload body) {
    Operations::UpdateDevice::Input input;
    input.path.deviceId = std::move(deviceId);
    input.body.json = std::move(body);
    QCoro::Task<Operations::UpdateDevice::Output> sending = perform<Operations::UpdateDevice>(client, input);
    const Operations::UpdateDevice::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

} // namespace

QCoro::Task<DeviceList> CorvaneVPNAPI::listDevices() const {
    return call<Operations::ListDevices>(m_client, {},
                                         [](const Operations::ListDevices::Output& output) -> DeviceList {
                                             const Schemas::DeviceList& list = output.ok().body.json.data;
                                             // The device list starts empty and the two usage
                                             // numbers come from the service, not from counting
                                             // items. With usage 3 of 5, the result holds used 3
                                             // and limit 5 whatever number of items follows.
                                             DeviceList result{{}, list.usage.used, list.usage.limit};
                                             for (const Schemas::Device& device : list.items)
                                                 result.devices.append(convert::toDomain(device));
                                             return result;
                                         });
}

QCoro::Task<Device> CorvaneVPNAPI::registerDevice(QString name, QString publicKey, QString appVersion) const {
    // The payload below is filled by position: app version, name, platform, public key. That
    // differs from the parameter order, and swapped strings could compile unnoticed.
    Operations::RegisterDevice::Input input;
    // A Linux computer registers as what it is, so the account's device list names it right.
    input.body.json = {std::move(appVersion), std::move(name),
                       Schemas::RegisterDevicePayload::PlatformPayload::linux, std::move(publicKey)};
    return call<Operations::RegisterDevice>(m_client, std::move(input),
                                            [](const Operations::RegisterDevice::Output& output) -> Device {
                                                return convert::toDomain(output.created().body.json.data);
                                            });
}

QCoro::Task<Device> CorvaneVPNAPI::renameDevice(QString deviceId, QString name) const {
    // Just the name is assigned; the filter and phishing fields stay as the payload was
    // constructed, so this request carries no choice for them.
    Schemas::UpdateDevicePayload body;
    body.name = std::move(name);
    return sendDeviceUpdate(*m_client, std::move(deviceId), std::move(body));
}

// Empty optionals stay empty in the payload, which keeps "not given" apart from a real value:
// adFilter false is sent as false, while std::nullopt leaves the field unset.
QCoro::Task<Device> CorvaneVPNAPI::updateDevice(QString deviceId, std::optional<QString> name,
                                                std::optional<bool> adFilter,
                                                std::optional<PhishingProtection> phishingProtection) const {
    using Level = Schemas::UpdateDevicePayload::PhishingProtectionPayload;
    Schemas::UpdateDevicePayload body;
    body.name = std::move(name);
    body.adFilter = adFilter;
    // The conversion dereferences the optional, so it must run only when a level was given.
    if (phishingProtection)
        body.phishingProtection = convert::enumFromSchema(*phishingProtection, Level::standard);
    return sendDeviceUpdate(*m_client, std::move(deviceId), std::move(body));
}

QCoro::Task<ThreatCheck> CorvaneVPNAPI::checkThreat(QString domain) const {
    Operations::CheckThreat::Input input;
    input.query.domain = std::move(domain);
    return call<Operations::CheckThreat>(
        m_client, std::move(input), [](const Operations::CheckThreat::Output& output) -> ThreatCheck {
            const Schemas::ThreatCheck& check = output.ok().body.json.data;
            // The zone can be empty for two reasons: the answer names none, or fromRawValue yields
            // no BlockZone for the text. Callers therefore can't take a blocked domain as proof
            // that a zone is set.
            return ThreatCheck{check.domain, check.blocked,
                               check.zone ? fromRawValue<BlockZone>(*check.zone) : std::nullopt};
        });
}

QCoro::Task<QString> CorvaneVPNAPI::reportThreat(QString domain, ThreatReportKind kind,
                                                 std::optional<BlockZone> zone,
                                                 std::optional<QString> note) const {
    using Payload = Schemas::ThreatReportPayload;
    Operations::ReportThreat::Input input;
    // An alias into input, so the writes below land in the request itself. It must not be used
    // once input has been moved into the call.
    Payload& body = input.body.json;
    body.domain = std::move(domain);
    body.kind = convert::enumFromSchema(kind, Payload::KindPayload::phishing);
    // An absent zone leaves the payload field unset instead of sending a default one.
    if (zone)
        body.zone = convert::enumFromSchema(*zone, Payload::ZonePayload::threat);
    if (note) {
        // Trimming comes before the empty check and the cut, so blanks neither count as a note nor
        // use up its length: "  fake shop  " is sent as "fake shop", and a note of three spaces
        // leaves the field unset.
        const QString trimmed = note->trimmed();
        if (!trimmed.isEmpty())
            body.note = truncatedDeviceName(trimmed, maxReportNoteLength);
    }
    return call<Operations::ReportThreat>(m_client, std::move(input),
                                          [](const Operations::ReportThreat::Output& output) -> QString {
                                              // The answer is read as accepted rather than ok, and
                                              // the report's id is the one thing kept from it.
                                              return output.accepted().body.json.data.id;
                                          });
}

QCoro::Task<> CorvaneVPNAPI::removeDevice(QString deviceId) const {
    Operations::RemoveDevice::Input input;
    input.path.deviceId = std::move(deviceId);
    return sendForNoContent<Operations::RemoveDevice>(*m_client, std::move(input));
}

QCoro::Task<DeviceConfig> CorvaneVPNAPI::issueDeviceConfig(QString deviceId, QString locationCode,
                                                           std::optional<QString> dedicatedIpId) const {
    Operations::IssueDeviceConfig::Input input;
    input.path.deviceId = std::move(deviceId);
    // Filled by position with the dedicated IP first, the reverse of the parameter order. Without
    // a dedicated IP the first field stays empty and the location code stands alone.
    input.body.json = {std::move(dedicatedIpId), std::move(locationCode)};
    return call<Operations::IssueDeviceConfig>(
        m_client, std::move(input), [](const Operations::IssueDeviceConfig::Output& output) -> DeviceConfig {
            return convert::toDomain(output.ok().body.json.data);
        });
}

QCoro::Task<DevicePlacement> CorvaneVPNAPI::getDevicePlacement(QString deviceId) const {
    Operations::GetDevicePlacement::Input input;
    input.path.deviceId = std::move(deviceId);
    return call<Operations::GetDevicePlacement>(
        m_client, std::move(input),
        [](const Operations::GetDevicePlacement::Output& output) -> DevicePlacement {
            return convert::toDomain(output.ok().body.json.data);
        });
}

QCoro::Task<DeviceConfigToken> CorvaneVPNAPI::issueDeviceConfigToken(QString deviceId) const {
    Operations::IssueDeviceConfigToken::Input input;
    input.path.deviceId = std::move(deviceId);
    return call<Operations::IssueDeviceConfigToken>(
        m_client, std::move(input),
        [](const Operations::IssueDeviceConfigToken::Output& output) -> DeviceConfigToken {
            const Schemas::DeviceConfigToken& token = output.ok().body.json.data;
            // The expiry travels with the token, so a caller can tell when it needs to ask for a
            // new one.
            return DeviceConfigToken{token.token, token.expiresAt};
        });
}

} // namespace corvane
