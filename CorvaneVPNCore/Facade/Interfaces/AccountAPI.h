#pragma once

#include "Models/Account/Access.h"
#include "Models/Account/DataExport.h"
#include "Models/Account/SignedInSession.h"
#include "Models/Account/User.h"
#include "Models/SignIn/CodeSent.h"
#include "Models/SignIn/Passkey.h"
#include "Models/SignIn/SecondFactor.h"

#include <qcorotask.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvane {

// The signed-in person's profile, two-factor enrolment, sessions and data export.
//
// Application models take this narrow part of the service API; CorvaneVPNAPI implements it, tests
// fake it. Calls are made on the main thread; see CorvaneVPNAPI for how failures arrive.
class AccountAPI {
public:
    virtual ~AccountAPI() = default;

    // Profile and two-factor enrolment.
    virtual QCoro::Task<User> updateName(QString name) const = 0;
    virtual QCoro::Task<> deleteMe() const = 0;
    virtual QCoro::Task<Access> getAccess() const = 0;
    virtual QCoro::Task<MfaOverview> getMfa() const = 0;
    virtual QCoro::Task<TotpEnrolment> startTotpEnrolment() const = 0;
    // The recovery codes issued along, if any.
    virtual QCoro::Task<QStringList> confirmTotpEnrolment(TotpEnrolment enrolment, QString code) const = 0;
    virtual QCoro::Task<PasskeyRegistrationRequest> beginPasskeyRegistration() const = 0;
    virtual QCoro::Task<QStringList> registerPasskey(PasskeyRegistration registration,
                                                     QString name) const = 0;
    // Account maintenance.
    virtual QCoro::Task<User> updateProfile(std::optional<QString> name, std::optional<QString> country,
                                            std::optional<QString> email) const = 0;
    virtual QCoro::Task<> sendPhoneCode(QString phoneE164, PhoneChannel channel) const = 0;
    virtual QCoro::Task<User> confirmPhone(QString phoneE164, QString code) const = 0;
    virtual QCoro::Task<> removeMfaFactor(QString factorId) const = 0;
    virtual QCoro::Task<QStringList> regenerateRecoveryCodes() const = 0;
    virtual QCoro::Task<QList<SignedInSession>> listSessions() const = 0;
    virtual QCoro::Task<> revokeSession(QString sessionId) const = 0;
    virtual QCoro::Task<> revokeOtherSessions() const = 0;
    // Absent when there is no export.
    virtual QCoro::Task<std::optional<DataExport>> getDataExport() const = 0;
    virtual QCoro::Task<DataExport> requestDataExport() const = 0;
    // The export as pretty-printed JSON with sorted keys.
    virtual QCoro::Task<QByteArray> downloadDataExport(QString exportId) const = 0;
};

} // namespace corvane
