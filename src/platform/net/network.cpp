/*
 * Measures whether the machine has a usable network and how long a numeric IPv4 host takes to
 * answer. Network's static calls work on one shared State: Reachability looks at the override
 * first, and both queries otherwise go to the current backend. DesktopNetwork lists the interfaces
 * for reachability, and for a ping sends an ICMP echo or times a TCP connect. Both probes fix a
 * deadline before they send and poll only for what is left of it, so interrupted waits do not
 * stretch the time-out.
 */
#include "platform/net/network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>

namespace mj {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTimedOut = "Request timed out";

std::string ErrorText(int err) { return std::error_code(err, std::generic_category()).message(); }

int ElapsedMs(Clock::time_point start) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Clamped at 0 because poll takes a negative time-out as "wait for ever"; with 0 it checks once
// and returns.
int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd;
    ~Fd() {
        // A failed socket() leaves -1 here, which must not reach close.
        if (fd >= 0) ::close(fd);
    }
};

// Ones' complement sum of big-endian 16-bit words, an odd last byte counting as a high half.
// Carries are folded back in until the sum fits 16 bits. For the echo packet below with sequence 1
// the words add up to 0x1736a, which folds to 0x736b and is returned inverted as 0x8c94.
uint16_t Checksum(const unsigned char* data, std::size_t len) {
    uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < len; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (len % 2) sum += static_cast<uint32_t>(data[len - 1] << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

// ICMP echo over a datagram socket; nullopt when the system does not allow such sockets.
std::optional<Result<int>> IcmpEcho(const sockaddr_in& addr, int timeoutMs) {
    Fd s{::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP)};
    // No Error here: nullopt is what makes Ping fall back to TcpProbe.
    if (s.fd < 0) return std::nullopt;

    // Shared by all calls, so pings running at once carry different numbers; it wraps from 65535
    // to 0.
    static std::atomic<uint16_t> sequence{1};
    const uint16_t seq = sequence++;
    unsigned char packet[16] = {};
    packet[0] = ICMP_ECHO;
    packet[6] = static_cast<unsigned char>(seq >> 8);
    packet[7] = static_cast<unsigned char>(seq & 0xff);
    std::memcpy(packet + 8, "mj-ping!", 8);
    // Bytes 2 and 3 hold the checksum itself and must still be zero while it is computed.
    uint16_t sum = Checksum(packet, sizeof packet);
    packet[2] = static_cast<unsigned char>(sum >> 8);
    packet[3] = static_cast<unsigned char>(sum & 0xff);

    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    if (::sendto(s.fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) < 0) {
        return Result<int>(Error{ErrorText(errno)});
    }
    // Each turn takes one datagram; one that is not our reply is dropped and the wait goes on with
    // the time left.
    for (;;) {
        pollfd p{s.fd, POLLIN, 0};
        int r = ::poll(&p, 1, RemainingMs(deadline));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return Result<int>(Error{ErrorText(errno)});
        if (r == 0) return Result<int>(Error{kTimedOut});
        unsigned char reply[256];
        ssize_t n = ::recv(s.fd, reply, sizeof reply, 0);
        if (n < 0) return Result<int>(Error{ErrorText(errno)});
        // The kernel rewrites the identifier; the sequence tells our reply apart.
        if (n >= 8 && reply[0] == ICMP_ECHOREPLY && reply[6] == packet[6] && reply[7] == packet[7]) {
            return Result<int>(ElapsedMs(start));
        }
    }
}

bool ParseIpv4(const std::string& ip, sockaddr_in* addr) {
    *addr = sockaddr_in{};
    addr->sin_family = AF_INET;
    // inet_pton gives 0 for malformed text, host names included, so only 1 counts as parsed. The
    // port stays 0 until TcpProbe sets it.
    return ::inet_pton(AF_INET, ip.c_str(), &addr->sin_addr) == 1;
}

Error InvalidAddress(const std::string& ip) { return Error{"An invalid IP address was specified: \"" + ip + "\""}; }

// Times a TCP connect; a refusal is an answer too.
Result<int> TcpProbe(sockaddr_in addr, int port, int timeoutMs) {
    // Checked before the cast below, which would wrap: 65616 would become port 80.
    if (port <= 0 || port > 65535) return Error{"Invalid port: " + std::to_string(port)};
    addr.sin_port = htons(static_cast<uint16_t>(port));
    // Non-blocking, so connect returns at once with EINPROGRESS and poll, not the system's own
    // connect time-out, limits the wait.
    Fd s{::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
    if (s.fd < 0) return Error{ErrorText(errno)};
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    int err = 0;
    if (::connect(s.fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        err = errno;
        if (err == EINPROGRESS) {
            for (;;) {
                pollfd p{s.fd, POLLOUT, 0};
                int r = ::poll(&p, 1, RemainingMs(deadline));
                if (r < 0 && errno == EINTR) continue;
                if (r < 0) return Error{ErrorText(errno)};
                if (r == 0) return Error{kTimedOut};
                break;
            }
            // Writable only means the attempt has ended; SO_ERROR tells how, with 0 for a
            // connection.
            socklen_t len = sizeof err;
            if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        }
    }
    if (err == 0 || err == ECONNREFUSED) return ElapsedMs(start);
    return Error{ErrorText(err)};
}

// The mutex guards `backend` alone; the override is atomic and read without it.
struct State {
    std::mutex mutex;
    std::shared_ptr<NetworkBackend> backend = std::make_shared<DesktopNetwork>();
    std::atomic<int> override{-1};  // -1: none, else a NetworkReachability
};

State& S() {
    static State* s = new State();  // used by threads that may outlive static destruction
    return *s;
}

// Returns a copy of the pointer, so a slow Ping runs outside the lock and its backend stays alive
// even if SetBackend replaces it meanwhile.
std::shared_ptr<NetworkBackend> Backend() {
    std::lock_guard lock(S().mutex);
    return S().backend;
}

}  // namespace

NetworkReachability DesktopNetwork::Reachability() {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    // A default time_point means no look has been taken yet. After a look at 0 ms, a call at 249
    // ms gets the stored answer and one at 250 ms looks again.
    if (checkedAt_ != Clock::time_point{} && now - checkedAt_ < std::chrono::milliseconds(250)) return last_;
    // Stamped before the lookup, so a failed one is also kept for 250 ms.
    checkedAt_ = now;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return last_ = NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // getifaddrs may list an interface with a null address, so this test has to precede the
        // sa_family read.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
        // UP is the administrative state; RUNNING also asks for a working link, so an unplugged
        // cable does not count.
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
        up = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
    }
    ::freeifaddrs(list);
    last_ = up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    return last_;
}

Result<int> DesktopNetwork::ConnectProbe(const std::string& ip, int port, int timeoutMs) {
    sockaddr_in addr;
    if (!ParseIpv4(ip, &addr)) return InvalidAddress(ip);
    return TcpProbe(addr, port, timeoutMs < 0 ? 0 : timeoutMs);
}

Result<int> DesktopNetwork::Ping(const std::string& ip, int timeoutMs) {
    sockaddr_in addr;
    if (!ParseIpv4(ip, &addr)) return InvalidAddress(ip);
    if (timeoutMs < 0) timeoutMs = 0;
    // Only nullopt leads on to TCP: a time-out or send error of the echo is already the final
    // answer.
    if (auto echo = IcmpEcho(addr, timeoutMs)) return std::move(*echo);
    return TcpProbe(addr, probePort_, timeoutMs);
}

NetworkReachability Network::Reachability() {
    int forced = S().override.load();
    if (forced >= 0) return static_cast<NetworkReachability>(forced);
    return Backend()->Reachability();
}

void Network::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
    // Stored as the enum's number, so 0 (NotReachable) is a real override and only -1 means none.
    S().override = reachability ? static_cast<int>(*reachability) : -1;
}

Result<int> Network::Ping(const std::string& ip, int timeoutMs) { return Backend()->Ping(ip, timeoutMs); }

void Network::SetBackend(std::shared_ptr<NetworkBackend> backend) {
    std::lock_guard lock(S().mutex);
    // Null is replaced here, so `backend` is never null and callers of Backend() can use it
    // unchecked.
    S().backend = backend ? std::move(backend) : std::make_shared<DesktopNetwork>();
}

}  // namespace mj
