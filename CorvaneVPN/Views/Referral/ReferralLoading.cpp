/*
 * Fetches the referral in a coroutine and records the outcome on the model, catching every
 * exception from the fetch.
 */
#include "Views/Referral/ReferralLoading.h"

#include "Model/AppModel.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Support/Launch.h"

#include <QPointer>

namespace corvane {

QCoro::Task<> loadReferral(AppModel& model) {
    const QPointer<AppModel> alive(&model);
    std::optional<Referral> loaded;
    try {
        QCoro::Task<Referral> fetching = model.api().getReferral();
        loaded = co_await std::move(fetching);
    } catch (...) {
    }
    // The model may be destroyed while the fetch is suspended, so the guarded pointer is checked
    // before `model` is used again.
    if (!alive)
        co_return;
    if (loaded) {
        model.setReferral(std::move(loaded));
        model.setReferralFailed(false);
    } else {
        model.setReferralFailed(true);
    }
}

} // namespace corvane
