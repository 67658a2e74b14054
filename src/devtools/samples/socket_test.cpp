/*
 * Start connects on the caller's thread, then one reader thread runs Receive, which gathers bytes,
 * takes whole characters out with TakeComplete and passes them to msgCallback. The atomics show
 * the state to other threads.
 */
#include "devtools/samples/socket_test.h"

#include "platform/core/log.h"
#include "platform/data/settings.h"

namespace mj {

bool SocketTest::Start(int timeoutMs) {
    if (host.empty()) host = Settings::GetString("server.address");
    Status s = clientSocket.Connect(host, port, timeoutMs);
    connected_ = static_cast<bool>(s);
    Log::Info(std::string("SocketTest ") + (s ? "connected" : "not connected: " + s.error()));
    if (!s) return false;
    // Set before the thread exists, so it cannot overwrite the false that Receive stores when it
    // ends.
    receiving_ = true;
    reader_ = std::thread([this] { Receive(); });
    return true;
}

SocketTest::~SocketTest() {
    // Receive leaves its loop only on a failed or empty read, so the socket is closed before the
    // join waits.
    clientSocket.Close();
    if (reader_.joinable()) reader_.join();
}

std::string SocketTest::TakeComplete(std::string& pending) {
    // Find where the last, possibly unfinished, character starts.
    std::size_t end = pending.size();
    std::size_t back = 0;
    while (back < 4 && back < end && (static_cast<unsigned char>(pending[end - 1 - back]) & 0xC0) == 0x80) ++back;
    std::size_t keep = 0;
    if (back < end) {
        unsigned char lead = static_cast<unsigned char>(pending[end - 1 - back]);
        std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // If a three-byte character has only two bytes so far, back is 1 and need is 3, so both
        // bytes are kept. Once the third arrives, back + 1 equals need and nothing is held.
        if (need > back + 1) keep = back + 1;
    }
    std::string complete = pending.substr(0, end - keep);
    pending.erase(0, end - keep);
    return complete;
}

void SocketTest::Receive() {
    char readBuff[1024];
    std::string pending;
    for (;;) {
        auto n = clientSocket.Read(readBuff, sizeof readBuff);
        if (!n || n.value() == 0) break;  // closed or failed: the thread ends
        pending.append(readBuff, n.value());
        std::string text = TakeComplete(pending);
        if (!text.empty() && msgCallback) msgCallback("客服发来消息: " + text);
    }
    receiving_ = false;
    connected_ = false;
}

}  // namespace mj
