#pragma once

#include "../../App/DevService/DevServiceProcess.h"

#include "Model/AppModel.h"

#include <memory>

namespace corvane {

class CorvaneVPNAPI;

namespace test {

// The development service with its seeded account signed in, and an application model over it.
class ServiceAccount {
public:
    ServiceAccount();

    bool isReady() const { return m_model != nullptr; }
    AppModel& model() const { return *m_model; }

private:
    DevServiceProcess m_service;
    std::shared_ptr<CorvaneVPNAPI> m_api;
    std::unique_ptr<AppModel> m_model;
};

} // namespace test
} // namespace corvane
