#include "Facade/CorvaneVPNAPI.h"

#include "API/Operations/DataExportOperations.h"
#include "API/Operations/PhoneAndReferralOperations.h"
#include "API/Operations/ProfileOperations.h"
#include "API/Operations/SignInSessionOperations.h"
#include "API/Operations/TwoFactorOperations.h"
#include "Facade/Conversion/AccountConversion.h"
#include "Facade/Conversion/PasskeyFormats.h"

namespace corvane {

namespace Schemas = Components::Schemas;
using namespace Operations;

namespace {

// The codes an enrolment issued along, none when it issued none.
QStringList recoveryCodes(const Schemas::EnrolmentResult& result) {
    return result.recoveryCodes ? result.recoveryCodes->codes : QStringList();
}

QCoro::Task<User> sendUpdateMe(QCoro::Task<UpdateMe::Output> sending) {
    const UpdateMe::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

} // namespace

// --- profile and two-factor enrolment

QCoro::Task<User> CorvaneVPNAPI::updateName(QString name) const {
    UpdateMe::Input input;
    input.body.json.name = std::move(name);
    QCoro::Task<User> updating = sendUpdateMe(perform<UpdateMe>(std::move(input)));
    co_return co_await std::move(updating);
}

QCoro::Task<> CorvaneVPNAPI::deleteMe() const {
    return sendForNoContent<DeleteMe>(m_client, {});
}

QCoro::Task<Access> CorvaneVPNAPI::getAccess() const {
    QCoro::Task<GetAccess::Output> sending = perform<GetAccess>({});
    const GetAccess::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

QCoro::Task<MfaOverview> CorvaneVPNAPI::getMfa() const {
    QCoro::Task<GetMfa::Output> sending = perform<GetMfa>({});
    const GetMfa::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

QCoro::Task<TotpEnrolment> CorvaneVPNAPI::startTotpEnrolment() const {
    QCoro::Task<StartTotpEnrolment::Output> sending = perform<StartTotpEnrolment>({});
    const StartTotpEnrolment::Output output = co_await std::move(sending);
    const Schemas::TotpEnrolment& enrolment = output.created().body.json.data;
    co_return TotpEnrolment{enrolment.enrolmentId, enrolment.secret, enrolment.otpauthUrl};
}

QCoro::Task<QStringList> CorvaneVPNAPI::confirmTotpEnrolment(TotpEnrolment enrolment, QString code) const {
    ConfirmTotpEnrolment::Input input;
    input.body.json = {std::move(code), enrolment.id, QStringLiteral("Authenticator app")};
    QCoro::Task<ConfirmTotpEnrolment::Output> sending = perform<ConfirmTotpEnrolment>(std::move(input));
    const ConfirmTotpEnrolment::Output output = co_await std::move(sending);
    co_return recoveryCodes(output.created().body.json.data);
}

QCoro::Task<PasskeyRegistrationRequest> CorvaneVPNAPI::beginPasskeyRegistration() const {
    QCoro::Task<BeginPasskeyRegistration::Output> sending = perform<BeginPasskeyRegistration>({});
    const BeginPasskeyRegistration::Output output = co_await std::move(sending);
    co_return passkey::registrationRequest(output.ok().body.json.data.additionalProperties);
}

QCoro::Task<QStringList> CorvaneVPNAPI::registerPasskey(PasskeyRegistration registration,
                                                        QString name) const {
    passkey::CredentialJSON credential = passkey::registrationJSON(registration);
    RegisterPasskey::Input input;
    input.body.json = {std::move(credential.object), std::move(credential.credentialID), std::move(name)};
    QCoro::Task<RegisterPasskey::Output> sending = perform<RegisterPasskey>(std::move(input));
    const RegisterPasskey::Output output = co_await std::move(sending);
    co_return recoveryCodes(output.created().body.json.data);
}

// --- account maintenance

QCoro::Task<User> CorvaneVPNAPI::updateProfile(std::optional<QString> name, std::optional<QString> country,
                                               std::optional<QString> email) const {
    UpdateMe::Input input;
    input.body.json.name = std::move(name);
    input.body.json.country = std::move(country);
    input.body.json.email = std::move(email);
    QCoro::Task<User> updating = sendUpdateMe(perform<UpdateMe>(std::move(input)));
    co_return co_await std::move(updating);
}

QCoro::Task<> CorvaneVPNAPI::sendPhoneCode(QString phoneE164, PhoneChannel channel) const {
    VerifyPhone::Input input;
    input.body.json.phoneE164 = std::move(phoneE164);
    input.body.json.channel = channel == PhoneChannel::whatsapp
                                  ? Schemas::PhoneVerificationRequest::ChannelPayload::whatsapp
                                  : Schemas::PhoneVerificationRequest::ChannelPayload::sms;
    QCoro::Task<VerifyPhone::Output> sending = perform<VerifyPhone>(std::move(input));
    const VerifyPhone::Output output = co_await std::move(sending);
    output.accepted();
}

QCoro::Task<User> CorvaneVPNAPI::confirmPhone(QString phoneE164, QString code) const {
    VerifyPhone::Input input;
    input.body.json.phoneE164 = std::move(phoneE164);
    input.body.json.code = std::move(code);
    QCoro::Task<VerifyPhone::Output> sending = perform<VerifyPhone>(std::move(input));
    const VerifyPhone::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

QCoro::Task<> CorvaneVPNAPI::removeMfaFactor(QString factorId) const {
    RemoveMfaFactor::Input input;
    input.path.factorId = std::move(factorId);
    return sendForNoContent<RemoveMfaFactor>(m_client, std::move(input));
}

QCoro::Task<QStringList> CorvaneVPNAPI::regenerateRecoveryCodes() const {
    QCoro::Task<RegenerateRecoveryCodes::Output> sending = perform<RegenerateRecoveryCodes>({});
    const RegenerateRecoveryCodes::Output output = co_await std::move(sending);
    co_return output.created().body.json.data.codes;
}

QCoro::Task<QList<SignedInSession>> CorvaneVPNAPI::listSessions() const {
    QCoro::Task<ListSessions::Output> sending = perform<ListSessions>({});
    const ListSessions::Output output = co_await std::move(sending);
    QList<SignedInSession> sessions;
    for (const Schemas::BrowserSession& session : output.ok().body.json.data)
        sessions.append({session.id, session.label, session.kind == Schemas::BrowserSession::KindPayload::app,
                         session.current, session.lastActiveAt});
    co_return sessions;
}

QCoro::Task<> CorvaneVPNAPI::revokeSession(QString sessionId) const {
    RevokeSession::Input input;
    input.path.sessionId = std::move(sessionId);
    return sendForNoContent<RevokeSession>(m_client, std::move(input));
}

QCoro::Task<> CorvaneVPNAPI::revokeOtherSessions() const {
    return sendForNoContent<RevokeOtherSessions>(m_client, {});
}

QCoro::Task<std::optional<DataExport>> CorvaneVPNAPI::getDataExport() const {
    QCoro::Task<GetDataExport::Output> sending = perform<GetDataExport>({});
    const GetDataExport::Output output = co_await std::move(sending);
    const std::optional<Schemas::DataExport>& data = output.ok().body.json.data;
    if (!data)
        co_return std::nullopt;
    co_return convert::toDomain(*data);
}

QCoro::Task<DataExport> CorvaneVPNAPI::requestDataExport() const {
    QCoro::Task<RequestDataExport::Output> sending = perform<RequestDataExport>({});
    const RequestDataExport::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.accepted().body.json.data);
}

QCoro::Task<QByteArray> CorvaneVPNAPI::downloadDataExport(QString exportId) const {
    DownloadDataExport::Input input;
    input.path.exportId = std::move(exportId);
    QCoro::Task<DownloadDataExport::Output> sending = perform<DownloadDataExport>(std::move(input));
    const DownloadDataExport::Output output = co_await std::move(sending);
    // Pretty-printed, and with the keys of every object sorted, as the JSON writer keeps them.
    co_return coding::serializeJson(output.ok().body.json.data.additionalProperties,
                                    {.prettyPrinted = true, .escapedSlashes = true});
}

} // namespace corvane
