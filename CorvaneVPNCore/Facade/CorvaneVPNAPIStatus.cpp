#include "Facade/CorvaneVPNAPI.h"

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
    QCoro::Task<GetServiceStatus::Output> sending = perform<GetServiceStatus>({});
    const GetServiceStatus::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

QCoro::Task<QString> CorvaneVPNAPI::startWebHandoff() const {
    QCoro::Task<StartWebHandoff::Output> sending = perform<StartWebHandoff>({});
    const StartWebHandoff::Output output = co_await std::move(sending);
    co_return output.ok().body.json.data.token;
}

QCoro::Task<Referral> CorvaneVPNAPI::getReferral() const {
    QCoro::Task<GetReferral::Output> sending = perform<GetReferral>({});
    const GetReferral::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data, serviceWebsite());
}

QCoro::Task<qint64> CorvaneVPNAPI::claimReferral(QString code) const {
    ClaimReferral::Input input;
    input.body.json.code = code.trimmed();
    QCoro::Task<ClaimReferral::Output> sending = perform<ClaimReferral>(std::move(input));
    const ClaimReferral::Output output = co_await std::move(sending);
    co_return output.ok().body.json.data.rewardBytes;
}

QCoro::Task<QList<Addon>> CorvaneVPNAPI::listAddons() const {
    QCoro::Task<ListAddons::Output> sending = perform<ListAddons>({});
    const ListAddons::Output output = co_await std::move(sending);
    // One record per price: the first record of a code names the add-on, later ones add prices.
    QList<Addon> rows;
    for (const Schemas::AddonPrice& record : output.ok().body.json.data)
        if (std::optional<Addon> addon = convert::toDomain(record))
            rows.append(std::move(*addon));
    co_return Addon::mergedByCode(rows);
}

} // namespace corvane
