/*
 * Runs one TCP connection whose descriptor can be closed while other threads are using it.
 * Connect, SendAll and Read count themselves in users_, do their waiting without the mutex, then
 * call Release. Shutdown and Close set closing_ and shut the socket down, which wakes those calls.
 * The descriptor itself is closed only once closing_ is set and no user is left, so the system
 * cannot give its number to another file under a running call. closing_ and used_ are not reset,
 * so an object serves for one connection attempt.
 */
#include "platform/net/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include "platform/net/server_hold.h"

namespace mj {
namespace {

using Clock = std::chrono::steady_clock;

std::string ErrorText(int err) { return std::error_code(err, std::generic_category()).message(); }

int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on fd until the deadline; returns the revents, 0 on time-out, -1 on error.
int PollUntil(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        int r = ::poll(&p, 1, RemainingMs(deadline));
        // May hold POLLERR or POLLHUP instead of the event asked for; the caller's next getsockopt
        // or send then brings out the error.
        if (r > 0) return p.revents;
        if (r == 0) return 0;
        if (errno != EINTR) return -1;
    }
}

}  // namespace

TcpSocket::~TcpSocket() { Close(); }

// On success the descriptor stays open until the matching Release. On -1 nothing was counted, so
// Release must not be called.
int TcpSocket::Acquire(std::string* error) {
    std::lock_guard lock(mutex_);
    // Tested before fd_, which is -1 after a close and would otherwise be reported as not
    // connected.
    if (closing_) {
        *error = kClosedError;
        return -1;
    }
    if (fd_ < 0) {
        *error = ErrorText(ENOTCONN);
        return -1;
    }
    ++users_;
    return fd_;
}

void TcpSocket::Release() {
    std::lock_guard lock(mutex_);
    --users_;
    // The last call to finish does the close that Close had to leave undone.
    if (users_ == 0 && closing_ && fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

Status TcpSocket::Connect(const std::string& ip, int port, int timeoutMs) {
    if (!ServerHold::Reason().empty()) return Error{ServerHold::Refusal()};
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (::inet_pton(AF_INET, ip.c_str(), &addr.sin_addr) != 1) {
        return Error{"An invalid IP address was specified: \"" + ip + "\""};
    }
    if (port <= 0 || port > 65535) return Error{"Invalid port: " + std::to_string(port)};
    addr.sin_port = htons(static_cast<uint16_t>(port));

    int fd = -1;
    {
        std::lock_guard lock(mutex_);
        if (closing_) return Error{kClosedError};
        if (used_) return Error{"The socket is already connected or was used"};
        // Set before the socket exists, so a failed attempt uses the object up too.
        used_ = true;
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return Error{ErrorText(errno)};
        fd_ = fd;
        // Counted by hand, since Acquire would lock the mutex already held here.
        ++users_;
    }

    // Setting closing_ makes Release close the descriptor, and later calls get kClosedError. The
    // inner scope must end first because Release takes the same mutex.
    auto fail = [this](int err) -> Status {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        Release();
        return Error{ErrorText(err)};
    };

    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        if (errno != EINPROGRESS) return fail(errno);
        int revents = PollUntil(fd, POLLOUT, deadline);
        if (revents < 0) return fail(errno);
        if (revents == 0) return fail(ETIMEDOUT);
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return fail(errno);
        if (err != 0) return fail(err);
    }

    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Back to blocking mode, which Read relies on to wait in recv; SendAll asks for non-blocking
    // sends call by call.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(errno);

    bool closedMeanwhile = false;
    {
        std::lock_guard lock(mutex_);
        // Close may have run during the wait, and connected_ must not turn true after it.
        closedMeanwhile = closing_;
        if (!closing_) connected_ = true;
    }
    Release();
    if (closedMeanwhile) return Error{kClosedError};
    return {};
}

Status TcpSocket::SendAll(std::string_view bytes, int timeoutMs) {
    if (!ServerHold::Reason().empty()) return Error{ServerHold::Refusal()};
    std::string error;
    int fd = Acquire(&error);
    if (fd < 0) return Error{error};

    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    int err = 0;
    bool timedOut = false;
    while (left > 0) {
        // MSG_DONTWAIT makes a full send buffer return EAGAIN, so that the waiting happens in
        // PollUntil, under the deadline.
        ssize_t n = ::send(fd, p, left, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            // A send may take only a part: of 10 bytes with 6 taken, the next turn offers the last
            // 4.
            p += n;
            left -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            int revents = PollUntil(fd, POLLOUT, deadline);
            if (revents > 0) continue;
            if (revents == 0) {
                timedOut = true;
            } else {
                err = errno;
            }
            break;
        }
        err = n < 0 ? errno : EPIPE;
        break;
    }
    Release();
    // Everything sent is a success, even if the socket was closed meanwhile; empty input ends here
    // too.
    if (left == 0) return {};

    std::lock_guard lock(mutex_);
    if (closing_) return Error{kClosedError};
    if (timedOut) return Error{"Send timed out"};
    connected_ = false;
    return Error{ErrorText(err)};
}

Result<std::size_t> TcpSocket::Read(void* buffer, std::size_t max) {
    // With no room recv would return 0, which callers read as the peer's close.
    if (max == 0) return Error{"Read needs room for at least one byte"};
    std::string error;
    int fd = Acquire(&error);
    if (fd < 0) return Error{error};

    ssize_t n;
    do {
        n = ::recv(fd, buffer, max, 0);
    } while (n < 0 && errno == EINTR);
    // Saved before Release, whose own system calls could overwrite errno.
    int err = n < 0 ? errno : 0;
    Release();

    if (n > 0) return static_cast<std::size_t>(n);
    std::lock_guard lock(mutex_);
    if (closing_) return Error{kClosedError};
    connected_ = false;
    if (n == 0) return std::size_t{0};
    return Error{ErrorText(err)};
}

void TcpSocket::Shutdown() {
    std::lock_guard lock(mutex_);
    closing_ = true;
    connected_ = false;
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void TcpSocket::Close() {
    std::lock_guard lock(mutex_);
    closing_ = true;
    connected_ = false;
    if (fd_ < 0) return;
    ::shutdown(fd_, SHUT_RDWR);
    // With calls still running, the close is left to the last Release.
    if (users_ == 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace mj
