#pragma once

#include "ViewTestSupport.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Model/AppModel.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QWidget>

#include <memory>

namespace corvane::test {

// A real preview model and billing model for the window, and a clean sheet router.
class MainWindowTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        makeModel(ConnectionState::disconnected());
    }

    void makeModel(const ConnectionState& state) {
        billing.reset();
        model = AppModel::preview(state);
        billing = std::make_unique<BillingModel>(model->billingHost());
    }

    template <typename T = QAbstractButton> static T* find(QWidget* root, const QString& name) {
        T* found = root->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Runs what the click queued, and lets replaced parts of the page go.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void click(QWidget* root, const QString& name) {
        if (auto* button = find(root, name))
            button->click();
        settle();
    }

    std::unique_ptr<AppModel> model;
    std::unique_ptr<BillingModel> billing;
};

} // namespace corvane::test
