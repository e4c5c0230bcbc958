#include "Model/AppModel.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Support/Launch.h"

namespace corvane {

QCoro::Task<qint64> AppModel::claimReferral(QString code) {
    co_return co_await guarded(this, m_api->claimReferral(std::move(code)));
}

} // namespace corvane
