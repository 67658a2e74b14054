// Network: reachability of the device's network and an echo (ping) with its round-trip time.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/result.h"

namespace mj {

enum class NetworkReachability {
    NotReachable,                    // no usable network
    ReachableViaCarrierDataNetwork,  // mobile data
    ReachableViaLocalAreaNetwork,    // Wi-Fi or cable
};

// What one platform can tell about its network.
class NetworkBackend {
public:
    virtual ~NetworkBackend() = default;
    virtual NetworkReachability Reachability() = 0;
    // Round-trip time in milliseconds to a numeric IPv4 address.
    virtual Result<int> Ping(const std::string& ip, int timeoutMs) = 0;
};

// Desktop: reachable while any interface other than loopback is up with an address
// (looked up at most four times a second).
// Ping sends an unprivileged ICMP echo where the system allows it; otherwise it times
// a TCP connect to `probePort`, where an answer of any kind (accept or refusal) counts.
class DesktopNetwork : public NetworkBackend {
public:
    explicit DesktopNetwork(int probePort = 80) : probePort_(probePort) {}
    NetworkReachability Reachability() override;
    Result<int> Ping(const std::string& ip, int timeoutMs) override;
    int probePort() const { return probePort_; }

    // The fallback on its own: milliseconds until `ip`:`port` accepted or refused a connection.
    static Result<int> ConnectProbe(const std::string& ip, int port, int timeoutMs);

private:
    int probePort_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point checkedAt_{};
    NetworkReachability last_ = NetworkReachability::NotReachable;
};

// The process-wide entry points, safe from any thread.
class Network {
public:
    // The override when one is set, else what the backend reports.
    static NetworkReachability Reachability();
    // Tests simulate a lost or returning network; nullopt ends the override.
    static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);

    static Result<int> Ping(const std::string& ip, int timeoutMs);

    // Null restores a DesktopNetwork on port 80.
    static void SetBackend(std::shared_ptr<NetworkBackend> backend);
};

}  // namespace mj
