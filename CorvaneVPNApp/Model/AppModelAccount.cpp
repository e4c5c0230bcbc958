#include "Model/AppModel.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Support/Launch.h"

namespace corvane {

// The connect task comes with the connection work; until then it does nothing.

QCoro::Task<> AppModel::connectBody(ConnectTarget, QString, ModelTask) {
    co_return;
}

QCoro::Task<qint64> AppModel::claimReferral(QString code) {
    co_return co_await guarded(this, m_api->claimReferral(std::move(code)));
}

} // namespace corvane
