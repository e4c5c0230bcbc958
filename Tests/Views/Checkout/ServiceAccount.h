#pragma once

#include "../../App/DevService/DevServiceProcess.h"
#include "../Support/ServiceModel.h"

#include "Model/AppModel.h"

#include <memory>

namespace corvane::test {

// The development service with its seeded account signed in, and an application model over it.
class ServiceAccount {
public:
    ServiceAccount();

    bool isReady() const { return m_ready; }
    AppModel& model() const { return *m_model->model; }

private:
    DevServiceProcess m_service;
    std::unique_ptr<ServiceModel> m_model;
    bool m_ready = false;
};

} // namespace corvane::test
