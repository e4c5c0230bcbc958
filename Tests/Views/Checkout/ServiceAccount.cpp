/*
 * Signs the seeded account in with a one-time code read back from the development service, then
 * refreshes the model. The ready flag is set last, so callers must check isReady() before model(),
 * whose pointer stays null when the service did not start.
 */
#include "ServiceAccount.h"

#include "AwaitTask.h"

#include <gtest/gtest.h>

namespace corvane::test {

ServiceAccount::ServiceAccount() {
    if (!m_service.isReady())
        return;
    m_model = std::make_unique<ServiceModel>(m_service.baseURL());
    const QString email = QStringLiteral("ada@example.com");
    await(m_model->api->requestOtp(email));
    const QString code = m_service.signInCode(email);
    if (code.size() != 6) {
        ADD_FAILURE() << "the service printed no code";
        return;
    }
    await(m_model->api->verifyOtp(email, code, false));
    await(m_model->model->refresh());
    m_ready = true;
}

} // namespace corvane::test
