#include "Model/AppModel.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Support/Launch.h"

namespace corvane {

// The session start, the account refresh and the connect task come with the session and
// connection work; until then they do nothing, so a caller only finds nothing changed.

QCoro::Task<> AppModel::refresh() {
    co_return;
}

QCoro::Task<> AppModel::startSession() {
    co_return;
}

QCoro::Task<> AppModel::connectBody(ConnectTarget, QString, ModelTask) {
    co_return;
}

QCoro::Task<qint64> AppModel::claimReferral(QString code) {
    co_return co_await guarded(this, m_api->claimReferral(std::move(code)));
}

} // namespace corvane
