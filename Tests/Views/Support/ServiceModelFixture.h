#pragma once

#include "ServiceModel.h"
#include "ViewTestSupport.h"

#include "Billing/BillingModel.h"
#include "Model/PreviewData.h"

#include <memory>

namespace corvane::test {

// A view test over the service model (ServiceModel.h) and a billing model on it.
class ServiceModelTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        billing = std::make_unique<BillingModel>(model->billingHost());
    }
    void TearDown() override {
        billing.reset();
        model.reset();
        ViewTest::TearDown();
    }

    qsizetype count(const char* method, const QString& path) const {
        return server.requests(method, path).size();
    }

    ServiceModel service;
    LocalHTTPServer& server = service.server;
    std::unique_ptr<AppModel>& model = service.model;
    std::unique_ptr<BillingModel> billing;
};

} // namespace corvane::test
