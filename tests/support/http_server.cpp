/*
 * Runs a loopback server whose one handler, shared by GET and POST, records the request and then
 * answers it from a table of routes. Tests fill the table and read the record on their own thread
 * while the library's threads run the handler, so mutex_ guards the routes, records, counters and
 * stop flag. changed_ wakes both tests waiting for requests and answers sitting out a delay. Start
 * binds first and listens on thread_ afterwards; the destructor ends delays, stops the loop and
 * joins.
 */
#include "support/http_server.h"

#include <httplib.h>

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "support/test_ca.h"

namespace mj::test {
namespace {

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, which bytes above 127 become where char is
    // signed; hence the unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::string RecordedRequest::Param(const std::string& name) const {
    // For a repeated parameter, find may return any of its entries; go through params to check
    // them all.
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

std::string RecordedRequest::Header(const std::string& name) const {
    // The handler stores names in lowercase, so lowering the argument is enough: "Content-Type"
    // finds "content-type".
    auto it = headers.find(Lower(name));
    return it == headers.end() ? std::string() : it->second;
}

// The first part with the name wins, null if there is none. The pointer leads into this record's
// parts, so keep the record alive while using it.
const RecordedPart* RecordedRequest::Part(const std::string& name) const {
    for (auto& p : parts) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

TestHttpServer::TestHttpServer() : server_(std::make_unique<httplib::Server>()) { Start(); }

TestHttpServer::TestHttpServer(const std::string& certFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), https_(true) {
    // The SSLServer constructor doesn't throw on a bad certificate, so validity is checked before
    // anything listens.
    if (!server_->is_valid()) {
        std::fprintf(stderr, "test HTTPS server: bad certificate or key\n");
        std::abort();
    }
    Start();
}

std::unique_ptr<TestHttpServer> TestHttpServer::Https(const TestCa& ca, bool untrusted) {
    return untrusted ? std::make_unique<TestHttpServer>(ca.untrustedCertFile(), ca.untrustedKeyFile())
                     : std::make_unique<TestHttpServer>(ca.certFile(), ca.keyFile());
}

void TestHttpServer::Start() {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest rec;
        rec.method = req.method;
        rec.path = req.path;
        // "/a?x=1&y=2" leaves "x=1&y=2"; without a "?" the query stays empty.
        if (auto q = req.target.find('?'); q != std::string::npos) rec.query = req.target.substr(q + 1);
        for (auto& [k, v] : req.params) rec.params.emplace(k, v);
        for (auto& [k, v] : req.headers) rec.headers.emplace(Lower(k), v);
        rec.body = req.body;
        for (auto& [name, f] : req.files) rec.parts.push_back({f.name, f.filename, f.content_type, f.content});

        // A local copy of the route, so a later Serve can't change an answer that is waiting or
        // being sent.
        HttpRoute route{404, "not found", "text/plain", 0};
        {
            std::unique_lock lock(mutex_);
            // Recorded before the delay, so WaitForRequests returns on arrival and not when the
            // answer is out.
            requests_.push_back(std::move(rec));
            peakConcurrent_ = std::max(peakConcurrent_, ++concurrent_);
            changed_.notify_all();
            if (auto it = routes_.find(req.path); it != routes_.end()) route = it->second;
            if (route.delayMs > 0) {
                // Waiting releases the mutex, so other requests are handled meanwhile. Their
                // notifications don't shorten the delay, as the predicate looks only at stopping_.
                changed_.wait_for(lock, std::chrono::milliseconds(route.delayMs), [this] { return stopping_; });
            }
        }
        res.status = route.status;
        if (!route.chunked && route.cutAfter == 0) {
            res.set_content(route.body, route.contentType.c_str());
            std::lock_guard lock(mutex_);
            --concurrent_;
            return;
        }
        // Sent piece by piece; the answer ends when the library lets go of it.
        auto body = std::make_shared<std::string>(std::move(route.body));
        // A cut beyond the end is clamped: for a 10-byte body, cutAfter 4 gives 4 and cutAfter 50
        // gives 10.
        std::size_t limit = route.cutAfter > 0 ? std::min(route.cutAfter, body->size()) : body->size();
        // Runs after the handler has returned, so it shares ownership of the body instead of
        // referring to a local.
        auto piece = [body, limit](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= limit) return false;  // cut: the connection drops
            // At most 65536 bytes a call: a body of 150000 goes out as 65536, 65536 and 18928.
            std::size_t n = std::min<std::size_t>(limit - offset, 64 << 10);
            return sink.write(body->data() + offset, n);
        };
        // The library calls this when it releases the provider, after a failed send too, so the
        // success flag is ignored and the count still drops.
        auto ended = [this](bool) {
            std::lock_guard lock(mutex_);
            --concurrent_;
        };
        if (route.chunked) {
            res.set_chunked_content_provider(
                route.contentType,
                [piece, limit, full = body->size()](std::size_t offset, httplib::DataSink& sink) {
                    // Only the whole body ends the chunks properly. With 10 bytes and cutAfter 4,
                    // the call at offset 4 returns false and drops the connection; without a cut,
                    // the call at offset 10 gets here.
                    if (offset >= full) {
                        sink.done();
                        return true;
                    }
                    return offset < limit && piece(offset, sink);
                },
                ended);
        } else {
            // The full size is announced even for a cut route, so the client is promised 10 bytes
            // and gets 4.
            res.set_content_provider(body->size(), route.contentType,
                                     [piece](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         return piece(offset, sink);
                                     },
                                     ended);
        }
    };
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    server_->set_keep_alive_max_count(1);  // one request per connection: stopping never waits on an idle one

    int listenFd = -1;
    // This callback replaces the library's default one, so it applies the default options itself.
    // It also keeps the descriptor for the listen call below.
    server_->set_socket_options([&listenFd](socket_t sock) {
        httplib::default_socket_options(sock);
        listenFd = sock;
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        std::fprintf(stderr, "test HTTP server: bind failed\n");
        std::abort();
    }
    // The library's backlog of 5 drops bursts of connections (each then waits a SYN retry).
    ::listen(listenFd, 128);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits for the loop to run, at most five seconds, so that a server destroyed right after
    // construction has a running loop to stop.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

TestHttpServer::~TestHttpServer() {
    {
        // Set under the lock, so a delayed handler can't check the flag, miss the notification and
        // sleep out its whole delay. The join comes last because handlers use the members until
        // then.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    thread_.join();
}

void TestHttpServer::Serve(const std::string& path, HttpRoute route) {
    std::lock_guard lock(mutex_);
    // Replaces an earlier route for the same path.
    routes_[path] = std::move(route);
}

void TestHttpServer::ServeText(const std::string& path, std::string text, int status) {
    Serve(path, HttpRoute{status, std::move(text), "text/plain; charset=utf-8", 0});
}

void TestHttpServer::ServeBytes(const std::string& path, std::string bytes, std::string contentType) {
    Serve(path, HttpRoute{200, std::move(bytes), std::move(contentType), 0});
}

std::string TestHttpServer::Url(const std::string& pathAndQuery) const {
    // The argument is appended as it is, so it must start with "/".
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

std::vector<RecordedRequest> TestHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    // A copy, so the caller can read it without the lock while handlers add more.
    return requests_;
}

std::vector<RecordedRequest> TestHttpServer::RequestsTo(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> out;
    for (auto& r : requests_) {
        if (r.path == path) out.push_back(r);
    }
    return out;
}

int TestHttpServer::PeakConcurrent() const {
    std::lock_guard lock(mutex_);
    return peakConcurrent_;
}

bool TestHttpServer::WaitForRequests(std::size_t n, double wallSeconds) const {
    std::unique_lock lock(mutex_);
    // n counts from the server's start, not from this call: after two earlier requests, waiting
    // for one more takes n = 3. False means the time ran out.
    return changed_.wait_for(lock, std::chrono::duration<double>(wallSeconds), [&] { return requests_.size() >= n; });
}

}  // namespace mj::test
