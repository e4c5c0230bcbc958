#pragma once

namespace corvane {

// The system's view of the saved configuration of the tunnel extension.
struct SystemTunnelState {
    enum class Status { off, starting, on, stopping };

    Status status = Status::off;
    bool onDemand = false;

    bool operator==(const SystemTunnelState&) const = default;
};

} // namespace corvane
