// TcpSocket: one client TCP connection to a numeric IPv4 address, closable from any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace mj {

// One connection per object: connect once, then read on one thread while other
// threads send or close. Share it through a shared_ptr so it outlives every caller.
class TcpSocket {
public:
    // Error text of calls made on, or woken by, a socket that was shut down or closed here.
    static constexpr const char* kClosedError = "Operation interrupted: the socket was closed";

    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Connects to `ip` (numeric IPv4 only, never looked up) within `timeoutMs`.
    // Errors carry the system's text, e.g. "Connection refused", "Connection timed out".
    Status Connect(const std::string& ip, int port, int timeoutMs);

    // Writes every byte within `timeoutMs` or fails. Never raises SIGPIPE.
    Status SendAll(std::string_view bytes, int timeoutMs);

    // Blocks until data arrives. Returns the count read (at most `max`), 0 when the
    // peer closed its side, or an error (kClosedError once Shutdown or Close ran).
    Result<std::size_t> Read(void* buffer, std::size_t max);

    // Stops both directions now; a Read blocked on another thread returns at once.
    void Shutdown();
    // Shutdown, then releases the descriptor as soon as no call is using it.
    // Safe from any thread and more than once.
    void Close();

    // True from a successful Connect until Shutdown, Close, a failed call or the peer's close.
    bool connected() const { return connected_.load(); }

private:
    int Acquire(std::string* error);
    void Release();

    mutable std::mutex mutex_;
    int fd_ = -1;
    int users_ = 0;         // calls currently using fd_
    bool used_ = false;     // Connect ran once
    bool closing_ = false;  // Shutdown or Close ran
    std::atomic<bool> connected_{false};
};

}  // namespace mj
