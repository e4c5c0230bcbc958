#pragma once

#include "LocalHTTPServer.h"

#include <QString>

namespace corvane::test {

// The service's answer to a device-configuration request: one primary peer, the exit at `exitIP`.
ScriptedResponse deviceConfigAnswer(const QString& deviceID, const QString& exitIP);

} // namespace corvane::test
