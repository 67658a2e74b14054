// ScriptedGameServer: a real TCP line server on loopback that records requests and sends scripted answers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace mj::test {

class ScriptedGameServer {
public:
    static constexpr const char* kHost = "127.0.0.1";

    // Listens on 127.0.0.1 at a free port and accepts in the background.
    ScriptedGameServer();
    ~ScriptedGameServer();
    ScriptedGameServer(const ScriptedGameServer&) = delete;
    ScriptedGameServer& operator=(const ScriptedGameServer&) = delete;

    int port() const { return port_; }

    // Connections are numbered from 0 in the order they were accepted.
    int connectionCount() const;
    bool WaitForConnections(int n, double wallSeconds = 5.0) const;
    // Open until the client closes it or Drop cuts it.
    bool IsOpen(int connection) const;
    bool WaitForClosed(int connection, double wallSeconds = 5.0) const;

    // Received lines, cut at "\r\n" (without it), over all connections in arrival order.
    std::vector<std::string> Lines() const;
    std::vector<std::string> LinesOf(int connection) const;
    std::string RawOf(int connection) const;  // every byte received on it
    int CountContaining(std::string_view part) const;
    bool WaitForLines(std::size_t n, double wallSeconds = 5.0) const;
    bool WaitForLineContaining(std::string_view part, double wallSeconds = 5.0) const;

    // Writes to the current connection (the latest one still open); false when there is none.
    bool Send(std::string_view bytes);
    bool SendLine(std::string_view line);  // appends "\r\n"
    // Sends the first `k` bytes now and keeps the rest until SendRest.
    bool SendCut(std::string_view bytes, std::size_t k);
    bool SendRest();
    // Sends from a thread of its own after `delay` of real time, to the connection current then.
    void SendAfter(std::string bytes, std::chrono::milliseconds delay);

    // When a received line contains `trigger`, answer on that connection with `line` + "\r\n"
    // (or the raw bytes). Rules are tried in order; every matching rule answers. A line
    // shows in Lines() only after its answers were sent.
    void AnswerWhen(std::string trigger, std::string line);
    void AnswerRawWhen(std::string trigger, std::string bytes);
    void ClearAnswers();
    // While silent no automatic answer goes out; lines are still recorded.
    void SetSilent(bool silent);

    // Cuts the current connection / every connection (both directions).
    void Drop();
    void DropAll();
    // Aborts the current connection with a reset instead of an orderly close.
    void Reset();

private:
    struct Connection;
    struct Rule {
        std::string trigger;
        std::string bytes;
    };

    void AcceptLoop();
    void ReadLoop(Connection* c);
    bool SendTo(Connection* c, std::string_view bytes);
    void Cut(bool reset);
    Connection* Current() const;  // needs mutex_
    template <class Pred>
    bool WaitFor(double wallSeconds, Pred pred) const;

    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    bool silent_ = false;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<std::string> lines_;
    std::vector<Rule> rules_;
    std::string held_;
    std::vector<std::thread> delayed_;
    std::thread acceptThread_;
};

}  // namespace mj::test
