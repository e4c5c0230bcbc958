/*
 * Answers the facade's calls for service status, web handoff, referrals and add-ons. The members
 * build an input where one is needed and return the task of call, whose lambda picks the expected
 * answer and converts it. Since call holds the client itself, the lambdas capture nothing and a
 * running request does not depend on the facade.
 */
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/FacadeCall.h"

#include "API/Operations/AuthOperations.h"
#include "API/Operations/PaymentMethodAndPlanOperations.h"
#include "API/Operations/PhoneAndReferralOperations.h"
#include "API/Operations/PushInstallationAndStatusOperations.h"
#include "Facade/Conversion/PlanConversion.h"
#include "Facade/Conversion/StatusConversion.h"

namespace corvane {

namespace Schemas = Components::Schemas;
using namespace Operations;

namespace {

// The service's web site, where an unusable referral link leads instead.
QUrl serviceWebsite() {
    return QUrl(QStringLiteral("https://corvanevpn.com"));
}

} // namespace

QCoro::Task<ServiceStatus> CorvaneVPNAPI::getServiceStatus() const {
    return call<GetServiceStatus>(m_client, {}, [](const GetServiceStatus::Output& output) -> ServiceStatus {
        return convert::toDomain(output.ok().body.json.data);
    });
}

QCoro::Task<QString> CorvaneVPNAPI::startWebHandoff() const {
    return call<StartWebHandoff>(m_client, {}, [](const StartWebHandoff::Output& output) -> QString {
        return output.ok().body.json.data.token;
    });
}

// The web site is passed along so the conversion has a link to fall back on.
QCoro::Task<Referral> CorvaneVPNAPI::getReferral() const {
    return call<GetReferral>(m_client, {}, [](const GetReferral::Output& output) -> Referral {
        return convert::toDomain(output.ok().body.json.data, serviceWebsite());
    });
}

QCoro::Task<qint64> CorvaneVPNAPI::claimReferral(QString code) const {
    ClaimReferral::Input input;
    // Surrounding white space from typing or pasting is dropped, so " AB12 " is sent as "AB12".
    input.body.json.code = code.trimmed();
    return call<ClaimReferral>(m_client, std::move(input), [](const ClaimReferral::Output& output) -> qint64 {
        // A plain count of bytes; scaling it for display is left to the caller.
        return output.ok().body.json.data.rewardBytes;
    });
}

QCoro::Task<QList<Addon>> CorvaneVPNAPI::listAddons() const {
    return call<ListAddons>(m_client, {}, [](const ListAddons::Output& output) -> QList<Addon> {
        // One record per price: the first record of a code names the add-on, later ones add prices.
        QList<Addon> rows;
        // Records that do not convert are skipped without failing the list. The others keep the
        // service's order, which decides the first record of a code in the merge.
        for (const Schemas::AddonPrice& record : output.ok().body.json.data)
            if (std::optional<Addon> addon = convert::toDomain(record))
                rows.append(std::move(*addon));
        return Addon::mergedByCode(rows);
    });
}

} // namespace corvane
