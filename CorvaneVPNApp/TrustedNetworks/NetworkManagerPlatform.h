#pragma once

#include "Model/AppPlatform.h"

#include <QDBusConnection>
#include <QString>

namespace corvane {

// Points the model's Wi-Fi reading and its path monitor at one NetworkManager: the system's for the
// program, a stand-in on a private bus for a program under test.
void useNetworkManager(AppPlatform& platform, QDBusConnection bus, QString service);

} // namespace corvane
