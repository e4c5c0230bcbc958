#pragma once

#include "Connection/ConnectionState.h"
#include "Model/PreviewData.h"

#include <QCoreApplication>

namespace corvane::test {

// What was posted so far is delivered: a screen that updates once a turn has updated.
inline void drainPostedEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Connected since 1:02:03 before the sample's now, so that hours, minutes and seconds all show.
inline ConnectionState connectedSinceOneHour() {
    return ConnectionState::connected(PreviewData::now().addSecs(-3723));
}

} // namespace corvane::test
