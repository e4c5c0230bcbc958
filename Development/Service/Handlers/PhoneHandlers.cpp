// Verifying the account's phone number: the code is "sent" by printing it where the person running
// the service sees it, and confirming it sets the number on the profile.

#include "Handlers/HandlerTable.h"

#include <sodium.h>

#include <QRegularExpression>

namespace corvane::development {

namespace {

using namespace Operations;

// Serves both steps of the verification through one operation, told apart by whether the request
// carries a code. Without one, a code is stored in account.codes and announced; with one, the
// stored code is checked, used up and the number written to the user. The two calls must name the
// same number, because it is the key of the entry.
constexpr qint64 codeLifetimeSeconds = 600;

// The prefix keeps phone codes apart from the sign-in codes, which share account.codes under bare
// e-mail addresses.
QString codeKey(const QString& phone) {
    return QStringLiteral("phone:") + phone;
}

Reply verifyPhone(AccountState& account, const Call& call, const Announce& announce) {
    const auto body = payload<VerifyPhone>(call);
    // A plus, a first digit from 1 to 9 and 7 to 14 more: "+12345678" passes with its 8 digits,
    // and 15 is the most.
    static const QRegularExpression e164(QStringLiteral("^\\+[1-9][0-9]{7,14}$"));
    if (!e164.match(body.phoneE164).hasMatch())
        throw Problem(400, QStringLiteral("validation_error"),
                      QStringLiteral("Enter the number with its country code."));
    const QString key = codeKey(body.phoneE164);
    if (!body.code) {
        // The draw runs from 0 to 899999, so the code lies between 100000 and 999999 and has six
        // digits without padding.
        const QString code = QString::number(100000 + randombytes_uniform(900000));
        account.codes.insert(key, {code, account.now().addSecs(codeLifetimeSeconds)});
        announce(QStringLiteral("phone code for %1: %2").arg(body.phoneE164, code));
        Schemas::PhoneVerificationStarted started;
        started.channel = body.channel
                              ? sameCase<Schemas::PhoneVerificationStarted::ChannelPayload>(*body.channel)
                              : Schemas::PhoneVerificationStarted::ChannelPayload::sms;
        started.phoneE164 = body.phoneE164;
        // Built by hand to answer 202: the number is not yet on the profile.
        return {202,
                "application/json",
                coding::encodeJsonBytes(Schemas::DataPhoneVerificationStarted{started}),
                {}};
    }
    const auto pending = account.codes.constFind(key);
    if (pending == account.codes.constEnd() || pending->code != body.code->trimmed() ||
        pending->expiresAt <= account.now())
        throw Problem(400, QStringLiteral("invalid_code"), QStringLiteral("That code is not right."));
    account.codes.remove(key);
    account.user.phoneE164 = body.phoneE164;
    account.user.phoneVerifiedAt = account.now();
    return ok<VerifyPhone>({account.user});
}

} // namespace

void addPhoneHandlers(HandlerTable& table, Announce announce) {
    table.on<VerifyPhone>([announce](AccountState& a, const Call& c) { return verifyPhone(a, c, announce); });
}

} // namespace corvane::development
