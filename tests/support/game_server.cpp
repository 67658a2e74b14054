/*
 * Runs a scripted TCP server on loopback for tests: one thread accepts clients, and a reader
 * thread per client splits the bytes into lines, answers those that match a rule and records them.
 * The test's own calls read those records, wait for them, send bytes or cut connections. mutex_
 * guards the records, rules and flags, and changed_ wakes the waiters. Socket writes go under a
 * connection's own sendMutex, and no thread holds both locks at once, so a client that stops
 * reading can't block the records of the others. Connections stay in connections_ until
 * destruction, which keeps plain pointers to them valid.
 */
#include "support/game_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace mj::test {

struct ScriptedGameServer::Connection {
    int fd = -1;
    // Only the reader closes the descriptor. Others use it under this lock after checking
    // fdClosed, because the system may hand a closed number to a new socket.
    std::mutex sendMutex;  // guards writes and the descriptor's lifetime
    bool fdClosed = false;   // under sendMutex
    // Can turn false before fdClosed turns true: a cut clears it at once, while the reader closes
    // the descriptor a little later.
    bool open = true;        // under the server's mutex_
    std::string raw;         // under mutex_
    std::string pending;     // under mutex_: bytes after the last "\r\n"
    std::vector<std::string> lines;  // under mutex_
    std::thread reader;
};

namespace {
[[noreturn]] void Fail(const char* what) {
    std::perror(what);
    std::abort();
}
}  // namespace

ScriptedGameServer::ScriptedGameServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) Fail("socket");
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) Fail("bind");
    if (::listen(listenFd_, 16) != 0) Fail("listen");
    socklen_t len = sizeof addr;
    if (::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) Fail("getsockname");
    port_ = ntohs(addr.sin_port);

    int pipeFds[2];
    // poll in AcceptLoop has no timeout, so the destructor writes a byte to this pipe to end it.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) Fail("pipe2");
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

// The order matters. Once the accept thread is joined no connection can be added, and once
// stopping_ is set SendAfter starts no more threads, so the lists taken below are complete. The
// readers are joined last, each after a shutdown that ends its recv.
ScriptedGameServer::~ScriptedGameServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    char b = 1;
    (void)!::write(wakeWrite_, &b, 1);
    acceptThread_.join();
    ::close(listenFd_);
    ::close(wakeRead_);
    ::close(wakeWrite_);

    std::vector<Connection*> all;
    std::vector<std::thread> delayed;
    {
        // The threads are joined after this lock is released, since delayed senders and readers
        // need mutex_ to finish.
        std::lock_guard lock(mutex_);
        for (auto& c : connections_) all.push_back(c.get());
        delayed.swap(delayed_);
    }
    for (auto& t : delayed) t.join();
    for (auto* c : all) {
        {
            std::lock_guard lock(c->sendMutex);
            if (!c->fdClosed) ::shutdown(c->fd, SHUT_RDWR);
        }
        c->reader.join();
    }
}

void ScriptedGameServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        int r = ::poll(fds, 2, -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The wake pipe is checked first, so a stop wins over a client that is waiting to be
        // accepted.
        if (fds[1].revents) return;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

        // Held until the reader thread is stored, so nobody who finds the connection under mutex_
        // sees it without its number or its reader.
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(fd);
            return;
        }
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        Connection* raw = c.get();
        connections_.push_back(std::move(c));
        raw->reader = std::thread([this, raw] { ReadLoop(raw); });
        changed_.notify_all();
    }
}

// Serves one client until recv reports an end or an error, then closes the descriptor. It is the
// only place that closes an accepted socket that got a Connection.
void ScriptedGameServer::ReadLoop(Connection* c) {
    char buf[4096];
    for (;;) {
        ssize_t n = ::recv(c->fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;

        std::vector<std::string> complete;
        {
            std::lock_guard lock(mutex_);
            c->raw.append(buf, static_cast<std::size_t>(n));
            c->pending.append(buf, static_cast<std::size_t>(n));
            std::size_t start = 0;
            // With "a\r\nb\r\nc" pending, this takes "a" (start becomes 3) and "b" (start becomes
            // 6); the erase then leaves "c" for the next recv. A "\r\n" split over two reads is
            // found once its second half arrives.
            for (std::size_t at; (at = c->pending.find("\r\n", start)) != std::string::npos; start = at + 2) {
                complete.push_back(c->pending.substr(start, at - start));
            }
            c->pending.erase(0, start);
        }
        changed_.notify_all();
        // A line is recorded only after its automatic answers went out, so a test that
        // saw the line knows the answer is on the wire.
        for (auto& line : complete) {
            // Copied under the lock and sent after it, so a slow send doesn't block the other
            // users of mutex_.
            std::vector<std::string> answers;
            {
                std::lock_guard lock(mutex_);
                if (!silent_) {
                    for (auto& rule : rules_) {
                        if (line.find(rule.trigger) != std::string::npos) answers.push_back(rule.bytes);
                    }
                }
            }
            for (auto& a : answers) SendTo(c, a);
            {
                std::lock_guard lock(mutex_);
                c->lines.push_back(line);
                lines_.push_back(std::move(line));
            }
            changed_.notify_all();
        }
    }
    {
        // Waits for a write in progress to end, so the descriptor never closes under a sender.
        std::lock_guard lock(c->sendMutex);
        c->fdClosed = true;
        ::close(c->fd);
    }
    {
        std::lock_guard lock(mutex_);
        c->open = false;
    }
    changed_.notify_all();
}

// Writes all the bytes or returns false. send may take only a part, hence the loop, and sendMutex
// keeps an automatic answer and a test's own message from mixing. MSG_NOSIGNAL turns a write to a
// closed peer into an error instead of a SIGPIPE that would end the test program.
bool ScriptedGameServer::SendTo(Connection* c, std::string_view bytes) {
    if (!c) return false;
    std::lock_guard lock(c->sendMutex);
    if (c->fdClosed) return false;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::send(c->fd, p, left, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Searches from the newest connection back. With 0 and 2 open and 1 closed it gives 2, and after 2
// is cut it gives 0.
ScriptedGameServer::Connection* ScriptedGameServer::Current() const {
    for (auto it = connections_.rbegin(); it != connections_.rend(); ++it) {
        if ((*it)->open) return it->get();
    }
    return nullptr;
}

// Returns at once if `pred` already holds, else tests it again at each notify and once more at the
// timeout. `pred` runs with mutex_ held, so it must not call a method that locks it.
template <class Pred>
bool ScriptedGameServer::WaitFor(double wallSeconds, Pred pred) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(wallSeconds), pred);
}

int ScriptedGameServer::connectionCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(connections_.size());
}

bool ScriptedGameServer::WaitForConnections(int n, double wallSeconds) const {
    return WaitFor(wallSeconds, [&] { return static_cast<int>(connections_.size()) >= n; });
}

bool ScriptedGameServer::IsOpen(int connection) const {
    std::lock_guard lock(mutex_);
    if (connection < 0 || connection >= static_cast<int>(connections_.size())) return false;
    return connections_[connection]->open;
}

// A number not accepted yet counts as not closed, so the wait goes on until that connection has
// come and gone.
bool ScriptedGameServer::WaitForClosed(int connection, double wallSeconds) const {
    return WaitFor(wallSeconds, [&] {
        return connection >= 0 && connection < static_cast<int>(connections_.size()) &&
               !connections_[connection]->open;
    });
}

std::vector<std::string> ScriptedGameServer::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> ScriptedGameServer::LinesOf(int connection) const {
    std::lock_guard lock(mutex_);
    if (connection < 0 || connection >= static_cast<int>(connections_.size())) return {};
    return connections_[connection]->lines;
}

std::string ScriptedGameServer::RawOf(int connection) const {
    std::lock_guard lock(mutex_);
    if (connection < 0 || connection >= static_cast<int>(connections_.size())) return {};
    return connections_[connection]->raw;
}

int ScriptedGameServer::CountContaining(std::string_view part) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_) {
        if (l.find(part) != std::string::npos) ++n;
    }
    return n;
}

bool ScriptedGameServer::WaitForLines(std::size_t n, double wallSeconds) const {
    return WaitFor(wallSeconds, [&] { return lines_.size() >= n; });
}

bool ScriptedGameServer::WaitForLineContaining(std::string_view part, double wallSeconds) const {
    return WaitFor(wallSeconds, [&] {
        for (auto& l : lines_) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    });
}

// The pointer outlives the lock because connections are never erased. If the connection closes in
// between, SendTo sees fdClosed and returns false.
bool ScriptedGameServer::Send(std::string_view bytes) {
    Connection* c;
    {
        std::lock_guard lock(mutex_);
        c = Current();
    }
    return SendTo(c, bytes);
}

bool ScriptedGameServer::SendLine(std::string_view line) {
    std::string text(line);
    text += "\r\n";
    return Send(text);
}

// SendCut("hello", 3) sends "hel" and holds "lo". A `k` past the end sends everything and holds
// nothing, and a second cut before SendRest replaces the held bytes.
bool ScriptedGameServer::SendCut(std::string_view bytes, std::size_t k) {
    if (k > bytes.size()) k = bytes.size();
    {
        std::lock_guard lock(mutex_);
        held_.assign(bytes.substr(k));
    }
    return Send(bytes.substr(0, k));
}

// The swap empties held_, so the bytes go out once. They go to the connection current now, which
// may not be the one that got the first part.
bool ScriptedGameServer::SendRest() {
    std::string rest;
    {
        std::lock_guard lock(mutex_);
        rest.swap(held_);
    }
    return Send(rest);
}

void ScriptedGameServer::SendAfter(std::string bytes, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    delayed_.emplace_back([this, bytes = std::move(bytes), delay] {
        {
            std::unique_lock lock(mutex_);
            // Sleeps for `delay`, but wakes early and sends nothing when the server stops, so the
            // destructor needn't sit out long delays.
            if (changed_.wait_for(lock, delay, [&] { return stopping_; })) return;
        }
        Send(bytes);
    });
}

void ScriptedGameServer::AnswerWhen(std::string trigger, std::string line) {
    AnswerRawWhen(std::move(trigger), std::move(line) + "\r\n");
}

void ScriptedGameServer::AnswerRawWhen(std::string trigger, std::string bytes) {
    std::lock_guard lock(mutex_);
    rules_.push_back({std::move(trigger), std::move(bytes)});
}

void ScriptedGameServer::ClearAnswers() {
    std::lock_guard lock(mutex_);
    rules_.clear();
}

void ScriptedGameServer::SetSilent(bool silent) {
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

// Marks the connection closed before touching the socket, so a Send right after it already picks
// another one. The shutdown only wakes the reader, which then closes the descriptor.
void ScriptedGameServer::Cut(bool reset) {
    Connection* c;
    {
        std::lock_guard lock(mutex_);
        c = Current();
        if (c) c->open = false;
    }
    if (!c) return;
    changed_.notify_all();
    std::lock_guard lock(c->sendMutex);
    if (c->fdClosed) return;
    if (reset) {
        // No FIN: the reader wakes, and its close with a zero linger sends a reset.
        linger l{1, 0};
        ::setsockopt(c->fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::shutdown(c->fd, SHUT_RD);
    } else {
        ::shutdown(c->fd, SHUT_RDWR);
    }
}

void ScriptedGameServer::Drop() { Cut(false); }

void ScriptedGameServer::Reset() { Cut(true); }

void ScriptedGameServer::DropAll() {
    std::vector<Connection*> all;
    {
        std::lock_guard lock(mutex_);
        for (auto& c : connections_) {
            c->open = false;
            all.push_back(c.get());
        }
    }
    changed_.notify_all();
    for (auto* c : all) {
        std::lock_guard lock(c->sendMutex);
        if (!c->fdClosed) ::shutdown(c->fd, SHUT_RDWR);
    }
}

}  // namespace mj::test
