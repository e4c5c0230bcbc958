#pragma once

#include "Models/Device.h"

#include <QString>

namespace corvane {

// One row of the devices list, as decided for it.
struct DeviceItem {
    Device device;
    bool thisMac = false;
    // "Last seen yesterday", "Connected now · London".
    QString status;
    bool connected = false;
    // Its name editor is open.
    bool renaming = false;
    bool operator==(const DeviceItem&) const = default;
};

} // namespace corvane
