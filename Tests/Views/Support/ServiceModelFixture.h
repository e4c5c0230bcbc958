#pragma once

#include "ServiceModel.h"
#include "ViewTestSupport.h"

#include "Billing/BillingModel.h"

#include <memory>

namespace corvane::test {

// A view test over the service model (ServiceModel.h), holding the sample account, and a billing
// model on it.
class ServiceModelTest : public ViewTest {
protected:
    explicit ServiceModelTest(ServiceModel::Sample sample = ServiceModel::Sample::account)
        : service(sample), billing(std::make_unique<BillingModel>(service.model->billingHost())) {}

    void TearDown() override {
        billing.reset();
        model.reset();
        ViewTest::TearDown();
    }

    qsizetype count(const char* method, const QString& path) const {
        return server.requests(method, path).size();
    }
    void answer(const QByteArray& method, const QString& resource, const QJsonValue& value,
                int status = 200) {
        service.answer(method, resource, value, status);
    }

    ServiceModel service;
    std::unique_ptr<BillingModel> billing;
    LocalHTTPServer& server = service.server;
    std::unique_ptr<AppModel>& model = service.model;
};

// The same over a model that holds only the session: each test answers what its page loads.
class BareServiceModelTest : public ServiceModelTest {
protected:
    BareServiceModelTest() : ServiceModelTest(ServiceModel::Sample::none) {}
};

} // namespace corvane::test
