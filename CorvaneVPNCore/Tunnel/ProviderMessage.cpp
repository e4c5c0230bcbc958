/*
 * Translates a request to and from a JSON object with one member, whose name tells the case and
 * whose object holds its data. Encoding visits the variant to get the name and fill the payload;
 * decoding looks the name up in a list and switches on its position. The case names, that list and
 * the switch therefore have to change together when a request is added.
 */
#include "Tunnel/ProviderMessage.h"

#include "Coding/CaseObject.h"
#include "Coding/TunnelCoding.h"

namespace corvane {

QByteArray ProviderMessage::jsonData() const {
    return encodeForTunnel(*this);
}

ProviderMessage ProviderMessage::fromJsonData(const QByteArray& bytes) {
    return decodeFromTunnel<ProviderMessage>(bytes);
}

} // namespace corvane

namespace corvane::coding {

namespace {

// In the order of the cases of ProviderMessage::Case.
constexpr const char* kStatus = "status";
// These texts are what travels between the application and the extension, so both sides must use
// the same ones.
constexpr const char* kSetConfig = "setConfig";
constexpr const char* kSwitchToBackup = "switchToBackup";
constexpr const char* kSetSecrets = "setSecrets";
constexpr const char* kCheckPlacement = "checkPlacement";
constexpr const char* kPauseProtection = "pauseProtection";
constexpr const char* kResumeProtection = "resumeProtection";
constexpr const char* kSetShowRecentBlocks = "setShowRecentBlocks";
constexpr const char* kForgetSecrets = "forgetSecrets";

// Member name for a case's single value; pauseProtection uses "until" instead.
const QLatin1StringView kValue("_0");

} // namespace

ProviderMessage JsonCoder<ProviderMessage>::decode(const QJsonValue& value, const DecodeContext& context) {
    using M = ProviderMessage;
    // The index is the position in this list, and the switch below relies on it:
    // {"pauseProtection":{"until":…}} gives 5. Reordering the names without the switch would turn
    // one request into another.
    const CaseObject found =
        CaseObject::read(value,
                         {kStatus, kSetConfig, kSwitchToBackup, kSetSecrets, kCheckPlacement,
                          kPauseProtection, kResumeProtection, kSetShowRecentBlocks, kForgetSecrets},
                         context);
    const QJsonObject& payload = found.payload;
    const DecodeContext& at = found.payloadContext;
    switch (found.index) {
    case 0:
        return M::status();
    case 1:
        return M::setConfig(readMember<DeviceConfig>(payload, kValue, at));
    case 2:
        return M::switchToBackup();
    case 3:
        return M::setSecrets(readMember<TunnelSecrets>(payload, kValue, at));
    case 4:
        return M::checkPlacement();
    case 5:
        return M::pauseProtection(readMember<QDateTime>(payload, QLatin1StringView("until"), at));
    case 6:
        return M::resumeProtection();
    case 7:
        return M::setShowRecentBlocks(readMember<bool>(payload, kValue, at));
    // Stands for index 8, the last name. A name added after it without a case of its own would be
    // decoded as forgetSecrets.
    default:
        return M::forgetSecrets();
    }
}

QJsonValue JsonCoder<ProviderMessage>::encode(const ProviderMessage& value, const EncodeContext& context) {
    using M = ProviderMessage;
    // Must stay equal to kValue, or decode() would not find what is written here.
    const QString valueKey = QStringLiteral("_0");
    QJsonObject payload;
    // Each branch returns the name and, where the case has data, fills the payload first; the
    // others leave it an empty object. There is no catch-all branch, so a new case won't compile
    // until it is handled here, whereas the switch in decode() gives no such warning.
    const char* name = std::visit(Overloaded{
                                      [](const M::Status&) { return kStatus; },
                                      [&](const M::SetConfig& c) {
                                          writeMember(payload, valueKey, c.config, context);
                                          return kSetConfig;
                                      },
                                      [](const M::SwitchToBackup&) { return kSwitchToBackup; },
                                      [&](const M::SetSecrets& c) {
                                          writeMember(payload, valueKey, c.secrets, context);
                                          return kSetSecrets;
                                      },
                                      [](const M::CheckPlacement&) { return kCheckPlacement; },
                                      [&](const M::PauseProtection& c) {
                                          writeMember(payload, QStringLiteral("until"), c.until, context);
                                          return kPauseProtection;
                                      },
                                      [](const M::ResumeProtection&) { return kResumeProtection; },
                                      [&](const M::SetShowRecentBlocks& c) {
                                          writeMember(payload, valueKey, c.show, context);
                                          return kSetShowRecentBlocks;
                                      },
                                      [](const M::ForgetSecrets&) { return kForgetSecrets; },
                                  },
                                  value.value());
    return CaseObject::write(name, payload);
}

} // namespace corvane::coding
