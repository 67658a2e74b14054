// TestHttpServer: a real HTTP or HTTPS server on loopback with fixed answers per path and a record of requests.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace mj::test {

class TestCa;

struct RecordedPart {
    std::string name;
    std::string filename;  // empty for a text field
    std::string contentType;
    std::string content;
};

struct RecordedRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // raw text after "?", still encoded
    std::multimap<std::string, std::string> params;   // decoded query parameters
    std::multimap<std::string, std::string> headers;  // names in lowercase
    std::string body;
    std::vector<RecordedPart> parts;  // of a multipart form

    std::string Param(const std::string& name) const;   // empty when absent
    std::string Header(const std::string& name) const;  // any case; empty when absent
    const RecordedPart* Part(const std::string& name) const;
};

struct HttpRoute {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    int delayMs = 0;  // real time before the answer
    bool chunked = false;    // the body goes in chunks, with no length announced
    std::size_t cutAfter = 0;  // > 0: the connection drops after this many bytes of the body
};

class TestHttpServer {
public:
    // Plain HTTP on 127.0.0.1 at a free port.
    TestHttpServer();
    // HTTPS with the given PEM certificate and key.
    TestHttpServer(const std::string& certFile, const std::string& keyFile);
    // HTTPS with the CA-signed certificate, or with the untrusted self-signed one.
    static std::unique_ptr<TestHttpServer> Https(const TestCa& ca, bool untrusted = false);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Answers for a path (without query); unknown paths get 404 "not found".
    void Serve(const std::string& path, HttpRoute route);
    void ServeText(const std::string& path, std::string text, int status = 200);
    void ServeBytes(const std::string& path, std::string bytes, std::string contentType = "application/octet-stream");

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" (or https) followed by `pathAndQuery`.
    std::string Url(const std::string& pathAndQuery) const;

    std::vector<RecordedRequest> Requests() const;
    std::vector<RecordedRequest> RequestsTo(const std::string& path) const;
    bool WaitForRequests(std::size_t n, double wallSeconds = 5.0) const;
    // The most requests answered at once: a handler counts from the request's
    // arrival through its route's delay, and a chunked or cut body while it is sent.
    int PeakConcurrent() const;

private:
    void Start();

    std::unique_ptr<httplib::Server> server_;
    bool https_ = false;
    int port_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::string, HttpRoute> routes_;
    std::vector<RecordedRequest> requests_;
    int concurrent_ = 0;
    int peakConcurrent_ = 0;
};

}  // namespace mj::test
