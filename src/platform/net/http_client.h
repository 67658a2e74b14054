// HttpClient: GET and multipart POST over HTTP and HTTPS (libcurl), blocking or stepped once per frame; bodies in memory or streamed to a file; TransferQueue lets a bounded number of transfers run at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/result.h"
#include "platform/core/task.h"

namespace mj {

namespace detail {
struct HttpTransfer;
struct HttpDriver;
}  // namespace detail

// One part of a multipart form: a text field, or a file when `filename` is set.
struct FormPart {
    std::string name;
    std::string value;        // the text, or the file's bytes
    std::string filename;     // empty for a text field
    std::string contentType;  // of a file part
};

class HttpForm {
public:
    HttpForm& AddField(std::string name, std::string value);
    HttpForm& AddFile(std::string name, std::string filename, std::string bytes,
                      std::string contentType = "application/octet-stream");
    HttpForm& AddFile(std::string name, std::string filename, const Bytes& bytes,
                      std::string contentType = "application/octet-stream");
    const std::vector<FormPart>& parts() const { return parts_; }

private:
    std::vector<FormPart> parts_;
};

struct HttpOptions {
    // Cap of an answer that names none: texts and small files; downloads of
    // larger content set their own.
    static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{16} << 20;

    int timeoutMs = 10000;                         // whole transfer; 0: no limit
    std::string caFile;                            // CA bundle (PEM) to trust; empty: the client's default
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;  // longer answers fail
    // When set, the body is written to this file (created or emptied, never
    // followed as a link) instead of memory; the file is removed unless the
    // request succeeds.
    std::string bodyFile;
};

// Process-wide counts of what the client holds and runs.
struct HttpCounters {
    long transfersNow = 0;          // transfers in progress, blocking and stepped
    long transfersPeak = 0;         // the most at once
    std::size_t largestBodyHeld = 0;  // the longest body kept in memory
    long refusedTooLarge = 0;       // answers refused for passing their cap
};

struct HttpResponse {
    long status = 0;
    std::string body;  // raw bytes
    std::string contentType;

    std::string text() const;  // the body as UTF-8 text, a leading byte-order mark removed
    Bytes bytes() const { return Bytes(body.begin(), body.end()); }
};

// An asynchronous request, stepped on the main thread by the engine's frame hook.
// Results may be read once done(); a request of an engine that is destroyed ends cancelled.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool done() const { return done_; }
    bool ok() const { return done_ && error_.empty(); }
    long status() const { return response_.status; }  // 0 until an answer arrived
    const std::string& body() const { return response_.body; }
    std::string text() const { return response_.text(); }
    Bytes bytes() const { return response_.bytes(); }
    const std::string& error() const { return error_; }  // empty unless it failed
    const std::string& url() const { return url_; }
    Result<HttpResponse> result() const;

    // Ends the request now with the error "cancelled" (no effect once done).
    void Cancel();
    // co_await request->Wait(): resumes in the first frame in which the request is done.
    detail::WaitAwaiter Wait();

private:
    friend class HttpClient;
    friend struct detail::HttpDriver;
    HttpRequest() = default;
    void Finish(std::string error);

    std::string url_;
    std::unique_ptr<detail::HttpTransfer> transfer_;
    std::weak_ptr<detail::HttpDriver> driver_;
    HttpResponse response_;
    std::string error_;
    bool done_ = false;
};

class HttpClient {
public:
    // Blocking calls, usable from any thread. A status outside 200-299 is an error
    // whose text holds the status, e.g. "HTTP error 404".
    static Result<HttpResponse> Get(const std::string& url, const HttpOptions& options = {});
    static Result<std::string> GetText(const std::string& url, int timeoutMs = 10000);
    static Result<Bytes> GetBytes(const std::string& url, int timeoutMs = 10000);
    static Result<HttpResponse> PostForm(const std::string& url, const HttpForm& form, const HttpOptions& options = {});

    // The same calls stepped by the current engine's frames (main thread only).
    static std::shared_ptr<HttpRequest> GetAsync(const std::string& url, const HttpOptions& options = {});
    static std::shared_ptr<HttpRequest> PostFormAsync(const std::string& url, const HttpForm& form,
                                                      const HttpOptions& options = {});

    // The CA bundle used when a request names none; empty: the system store.
    // Certificates are always verified, whatever bundle is used.
    static void SetDefaultCaFile(std::string path);
    static std::string DefaultCaFile();

    static HttpCounters Counters();
    static void ResetCounters();  // the peaks start again from what runs now

private:
    static std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpForm* form, const HttpOptions& options);
};

// Cancels the request, unless it is done, when the holder goes (a task destroyed mid-download).
class CancelOnExit {
public:
    explicit CancelOnExit(std::shared_ptr<HttpRequest> request) : request_(std::move(request)) {}
    ~CancelOnExit();
    CancelOnExit(const CancelOnExit&) = delete;
    CancelOnExit& operator=(const CancelOnExit&) = delete;

private:
    std::shared_ptr<HttpRequest> request_;
};

// Lets at most `limit` turns be held at once, given in the order they were asked
// for; the rest wait. Main thread only.
//
//   TransferQueue::Turn turn = queue.Ask();
//   co_await turn.Wait();
//   ... download ...            // the turn goes back when `turn` is destroyed
class TransferQueue {
    struct State;

public:
    explicit TransferQueue(int limit);
    ~TransferQueue();
    TransferQueue(const TransferQueue&) = delete;
    TransferQueue& operator=(const TransferQueue&) = delete;

    class Turn {
    public:
        Turn() = default;
        Turn(Turn&& other) noexcept;
        Turn& operator=(Turn&& other) noexcept;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() { Release(); }

        bool held() const;
        // Resumes in the first frame in which the turn is held.
        detail::WaitAwaiter Wait();
        // Gives the turn back, or leaves the line when still waiting.
        void Release();

    private:
        friend class TransferQueue;
        std::shared_ptr<State> state_;
        std::uint64_t ticket_ = 0;
    };

    Turn Ask();
    int limit() const;
    int running() const;  // turns held
    int waiting() const;
    int peakRunning() const;  // the most turns held at once

private:
    std::shared_ptr<State> state_;
};

}  // namespace mj
