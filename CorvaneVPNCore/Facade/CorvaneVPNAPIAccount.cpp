/*
 * Carries out the facade's profile, two-factor and account-maintenance calls. A method moves its
 * arguments into an operation's input and passes it with the client to a sending helper; answers
 * that carry data become domain records without touching the facade again. The members are plain
 * functions, not coroutines, so m_client is read before they return and no frame of theirs holds
 * the facade's address. Enrolment takes two calls, and what the first returned is needed for the
 * second.
 */
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/FacadeCall.h"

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
    // Absent codes and an empty list of codes look the same to the caller: both give an empty
    // list.
    return result.recoveryCodes ? result.recoveryCodes->codes : QStringList();
}

// Shared by updateName() and updateProfile(). The task is taken by value so that this coroutine's
// frame owns the running request; a reference would dangle once the calling member has returned.
QCoro::Task<User> sendUpdateMe(QCoro::Task<UpdateMe::Output> sending) {
    const UpdateMe::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

} // namespace

// --- profile and two-factor enrolment

QCoro::Task<User> CorvaneVPNAPI::updateName(QString name) const {
    UpdateMe::Input input;
    input.body.json.name = std::move(name);
    // The client is used here, while the facade still exists, and only the task goes on. Were this
    // member a coroutine, its frame would hold `this` and could outlive the facade.
    return sendUpdateMe(perform<UpdateMe>(*m_client, std::move(input)));
}

QCoro::Task<> CorvaneVPNAPI::deleteMe() const {
    return sendForNoContent<DeleteMe>(*m_client, {});
}

QCoro::Task<Access> CorvaneVPNAPI::getAccess() const {
    return call<GetAccess>(m_client, {}, [](const GetAccess::Output& output) -> Access {
        return convert::toDomain(output.ok().body.json.data);
    });
}

QCoro::Task<MfaOverview> CorvaneVPNAPI::getMfa() const {
    return call<GetMfa>(m_client, {}, [](const GetMfa::Output& output) -> MfaOverview {
        return convert::toDomain(output.ok().body.json.data);
    });
}

QCoro::Task<TotpEnrolment> CorvaneVPNAPI::startTotpEnrolment() const {
    return call<StartTotpEnrolment>(
        m_client, {}, [](const StartTotpEnrolment::Output& output) -> TotpEnrolment {
            // The id must survive into the domain record, since confirmTotpEnrolment() sends it
            // back together with the code.
            const Schemas::TotpEnrolment& enrolment = output.created().body.json.data;
            return TotpEnrolment{enrolment.enrolmentId, enrolment.secret, enrolment.otpauthUrl};
        });
}

QCoro::Task<QStringList> CorvaneVPNAPI::confirmTotpEnrolment(TotpEnrolment enrolment, QString code) const {
    ConfirmTotpEnrolment::Input input;
    // Filled by position, so the order must follow the schema's fields. The last value is a fixed
    // label, the same for every enrolment.
    input.body.json = {std::move(code), enrolment.id, QStringLiteral("Authenticator app")};
    return call<ConfirmTotpEnrolment>(m_client, std::move(input),
                                      [](const ConfirmTotpEnrolment::Output& output) -> QStringList {
                                          return recoveryCodes(output.created().body.json.data);
                                      });
}

QCoro::Task<PasskeyRegistrationRequest> CorvaneVPNAPI::beginPasskeyRegistration() const {
    return call<BeginPasskeyRegistration>(
        m_client, {}, [](const BeginPasskeyRegistration::Output& output) -> PasskeyRegistrationRequest {
            // The passkey options have no typed fields here: the free-form object goes whole to
            // the converter, which makes the domain request from it.
            return passkey::registrationRequest(output.ok().body.json.data.additionalProperties);
        });
}

QCoro::Task<QStringList> CorvaneVPNAPI::registerPasskey(PasskeyRegistration registration,
                                                        QString name) const {
    passkey::CredentialJSON credential = passkey::registrationJSON(registration);
    RegisterPasskey::Input input;
    // Also filled by position: the credential object, its id, then the name. Both credential parts
    // come from the single registrationJSON() result, so they belong to the same passkey.
    input.body.json = {std::move(credential.object), std::move(credential.credentialID), std::move(name)};
    return call<RegisterPasskey>(m_client, std::move(input),
                                 [](const RegisterPasskey::Output& output) -> QStringList {
                                     return recoveryCodes(output.created().body.json.data);
                                 });
}

// --- account maintenance

QCoro::Task<User> CorvaneVPNAPI::updateProfile(std::optional<QString> name, std::optional<QString> country,
                                               std::optional<QString> email) const {
    UpdateMe::Input input;
    // Absent arguments leave their fields absent. With only a country given, name and email stay
    // unset, and the input for a name alone equals the one updateName() builds.
    input.body.json.name = std::move(name);
    input.body.json.country = std::move(country);
    input.body.json.email = std::move(email);
    return sendUpdateMe(perform<UpdateMe>(*m_client, std::move(input)));
}

QCoro::Task<> CorvaneVPNAPI::sendPhoneCode(QString phoneE164, PhoneChannel channel) const {
    // Sending and confirming a code use the same operation, told apart by the fields set. Here the
    // channel is set and the code is not, and the accepted answer is read; confirmPhone() sets the
    // code without a channel and reads a user from the ok answer.
    VerifyPhone::Input input;
    input.body.json.phoneE164 = std::move(phoneE164);
    // Any channel other than WhatsApp goes out as SMS, so a new PhoneChannel case needs its own
    // branch here.
    input.body.json.channel = channel == PhoneChannel::whatsapp
                                  ? Schemas::PhoneVerificationRequest::ChannelPayload::whatsapp
                                  : Schemas::PhoneVerificationRequest::ChannelPayload::sms;
    return call<VerifyPhone>(m_client, std::move(input),
                             [](const VerifyPhone::Output& output) { output.accepted(); });
}

QCoro::Task<User> CorvaneVPNAPI::confirmPhone(QString phoneE164, QString code) const {
    VerifyPhone::Input input;
    input.body.json.phoneE164 = std::move(phoneE164);
    input.body.json.code = std::move(code);
    return call<VerifyPhone>(m_client, std::move(input), [](const VerifyPhone::Output& output) -> User {
        return convert::toDomain(output.ok().body.json.data);
    });
}

QCoro::Task<> CorvaneVPNAPI::removeMfaFactor(QString factorId) const {
    RemoveMfaFactor::Input input;
    input.path.factorId = std::move(factorId);
    return sendForNoContent<RemoveMfaFactor>(*m_client, std::move(input));
}

QCoro::Task<QStringList> CorvaneVPNAPI::regenerateRecoveryCodes() const {
    return call<RegenerateRecoveryCodes>(m_client, {},
                                         [](const RegenerateRecoveryCodes::Output& output) -> QStringList {
                                             // The codes are a required part of this answer,
                                             // unlike in the enrolment results, so recoveryCodes()
                                             // is not needed.
                                             return output.created().body.json.data.codes;
                                         });
}

QCoro::Task<QList<SignedInSession>> CorvaneVPNAPI::listSessions() const {
    return call<ListSessions>(m_client, {}, [](const ListSessions::Output& output) -> QList<SignedInSession> {
        QList<SignedInSession> sessions;
        // Keeps the service's order; no sessions give an empty list. The kind shrinks to a flag
        // that is true for an app session and false for every other kind.
        for (const Schemas::BrowserSession& session : output.ok().body.json.data)
            sessions.append({session.id, session.label,
                             session.kind == Schemas::BrowserSession::KindPayload::app, session.current,
                             session.lastActiveAt});
        return sessions;
    });
}

QCoro::Task<> CorvaneVPNAPI::revokeSession(QString sessionId) const {
    RevokeSession::Input input;
    input.path.sessionId = std::move(sessionId);
    return sendForNoContent<RevokeSession>(*m_client, std::move(input));
}

QCoro::Task<> CorvaneVPNAPI::revokeOtherSessions() const {
    return sendForNoContent<RevokeOtherSessions>(*m_client, {});
}

QCoro::Task<std::optional<DataExport>> CorvaneVPNAPI::getDataExport() const {
    return call<GetDataExport>(
        m_client, {}, [](const GetDataExport::Output& output) -> std::optional<DataExport> {
            // An ok answer may come without data. That means there is no export, which is a normal
            // result and not a failure, hence the empty optional.
            const std::optional<Schemas::DataExport>& data = output.ok().body.json.data;
            if (!data)
                return std::nullopt;
            return convert::toDomain(*data);
        });
}

QCoro::Task<DataExport> CorvaneVPNAPI::requestDataExport() const {
    return call<RequestDataExport>(m_client, {}, [](const RequestDataExport::Output& output) -> DataExport {
        return convert::toDomain(output.accepted().body.json.data);
    });
}

QCoro::Task<QByteArray> CorvaneVPNAPI::downloadDataExport(QString exportId) const {
    DownloadDataExport::Input input;
    input.path.exportId = std::move(exportId);
    return call<DownloadDataExport>(
        m_client, std::move(input), [](const DownloadDataExport::Output& output) -> QByteArray {
            // Pretty-printed, and with the keys of every object sorted, as the JSON writer keeps them.
            return coding::serializeJson(output.ok().body.json.data.additionalProperties,
                                         {.prettyPrinted = true, .escapedSlashes = true});
        });
}

} // namespace corvane
