// SocketTest: a bare TCP client of the game server that passes every received text to a callback.
//
// Received bytes are decoded as UTF-8 across reads: a character cut between
// two reads is held until its last byte arrives. The receive thread stops on a
// closed socket or an error. `msgCallback` runs on that thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/tcp_socket.h"

namespace mj {

class SocketTest {
public:
    std::function<void(const std::string&)> msgCallback;
    std::string host;  // the game server address; the setting "server.address" when empty
    int port = 9118;

    // Connects now and starts receiving; false when the connect failed.
    bool Start(int timeoutMs = 3000);
    ~SocketTest();
    bool connected() const { return connected_.load(); }
    bool receiving() const { return receiving_.load(); }

    // Splits `pending` + `bytes` into the complete UTF-8 text and the unfinished tail.
    static std::string TakeComplete(std::string& pending);

private:
    void Receive();
    TcpSocket clientSocket;
    std::thread reader_;
    std::atomic<bool> connected_{false};
    std::atomic<bool> receiving_{false};
};

}  // namespace mj
