#pragma once

#include "ViewTestSupport.h"

#include "Billing/MacSheets.h"

#include <QCoreApplication>
#include <QEvent>

#include <optional>

namespace corvane::test {

// A view test whose pages may open a sheet: the shared current sheet is cleared after each test, so
// one test's sheet never shows in the next.
class SheetFreeTest : public ViewTest {
protected:
    void TearDown() override {
        MacSheets::shared().setCurrent(std::nullopt);
        ViewTest::TearDown();
    }
};

// Turns the loop a few times as the running application does, deleting what views let go of.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace corvane::test
