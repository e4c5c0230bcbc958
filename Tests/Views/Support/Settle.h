#pragma once

#include "ViewTestSupport.h"

#include <QCoreApplication>
#include <QEvent>

namespace corvane::test {

// Turns the loop a few times as the running application does, deleting what views let go of.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace corvane::test
