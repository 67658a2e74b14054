/*
 * Runs HTTP transfers through libcurl, either blocking in the caller's thread or stepped by an
 * engine's frame hook. Both ways build the transfer with MakeTransfer and read its outcome with
 * HttpTransfer::Complete, so caps, body files and error texts behave alike. A stepped request
 * stays in its driver's active list until Step, Cancel or the driver's destructor takes its handle
 * off the multi handle and then calls Finish, which frees it. Drivers, stepped requests and
 * TransferQueue have no locks and rely on the main thread, while the counters are atomic and the
 * default CA path has a mutex. TransferQueue only hands out turns; callers pair them with requests
 * themselves.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/core/engine.h"
#include "platform/core/main_thread.h"
#include "platform/net/server_hold.h"

namespace mj {
namespace {

// Blocking calls may make the first transfer on several threads at once; call_once lets one
// initialise libcurl while the others wait.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::mutex g_caMutex;
std::string g_defaultCaFile;

constexpr const char* kCancelled = "cancelled";

std::atomic<long> g_transfersNow{0};
std::atomic<long> g_transfersPeak{0};
std::atomic<std::size_t> g_largestBody{0};
std::atomic<long> g_refusedTooLarge{0};

// Raises a peak without ever lowering it. A failed exchange reloads `seen`: with peak 3 and value
// 5, if another thread stores 7 first, the retry sees 7 and stops.
template <typename T>
void RaiseTo(std::atomic<T>& peak, T value) {
    T seen = peak.load();
    while (seen < value && !peak.compare_exchange_weak(seen, value)) {
    }
}

}  // namespace

namespace detail {

// One easy handle with everything it points at.
struct HttpTransfer {
    CURL* easy = nullptr;
    curl_mime* mime = nullptr;
    std::string body;
    std::size_t received = 0;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    std::string filePath;  // the body's file, when it goes to one
    int fd = -1;
    bool keepFile = false;
    std::string fileError;
    // libcurl writes here through a raw pointer, and its write callback gets the address of the
    // whole object, so a transfer must not move while its handle lives.
    char errorText[CURL_ERROR_SIZE] = {};

    HttpTransfer() {
        RaiseTo(g_transfersPeak, ++g_transfersNow);
    }
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer() {
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);  // after the handle that used it
        // The file is closed before it may be removed. Only a successful Complete sets keepFile,
        // so every other end deletes a file that was opened.
        CloseFile();
        if (!filePath.empty() && !keepFile) std::remove(filePath.c_str());
        --g_transfersNow;
    }

    // An existing file is emptied here, before any byte arrives, so a request that fails later
    // leaves neither the old content nor a partial new one.
    bool OpenFile(const std::string& path, std::string* error) {
        filePath = path;
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            *error = "cannot write " + path + ": " + std::strerror(errno);
            filePath.clear();  // not ours to remove
            return false;
        }
        return true;
    }

    // True when nothing is open, so in-memory transfers and repeated calls pass. A failing close
    // can report a write error that came late, which Complete turns into a failed request.
    bool CloseFile() {
        if (fd < 0) return true;
        bool ok = ::close(fd) == 0;
        fd = -1;
        return ok;
    }

    // A single write may take less than asked: if 600 of 1000 bytes go out, the loop sends the
    // other 400. An interrupted call is repeated; other failures leave their text in fileError for
    // Complete.
    bool WriteFile(const char* data, size_t n) {
        while (n > 0) {
            ssize_t w = ::write(fd, data, n);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                fileError = "cannot write " + filePath + ": " + std::strerror(errno);
                return false;
            }
            data += w;
            n -= static_cast<size_t>(w);
        }
        return true;
    }

    // Returning less than `n` makes libcurl abort the transfer, and tooLarge or fileError tells
    // Complete why. Counting the delivered bytes also catches answers that announce no length:
    // with a cap of 100 and 90 received, a chunk of 10 still fits, while one of 11 is refused
    // whole.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<HttpTransfer*>(user);
        size_t n = size * count;
        if (t->received + n > t->maxBytes) {
            t->tooLarge = true;
            return 0;
        }
        t->received += n;
        if (t->fd >= 0) return t->WriteFile(data, n) ? n : 0;
        t->body.append(data, n);
        RaiseTo(g_largestBody, t->body.size());
        return n;
    }

    // Moves the outcome into `response`; returns the error text, empty on success.
    std::string Complete(CURLcode code, HttpResponse& response) {
        // The response is filled in before the error checks, so a stepped request that ends with a
        // 404 still shows its status and any body held in memory. Blocking calls hand back only
        // the error text.
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        const char* type = nullptr;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
        response.status = status;
        // The string belongs to the easy handle and is null when the answer named no type, so it
        // is copied while the handle exists.
        response.contentType = type ? type : "";
        response.body = std::move(body);
        if (code != CURLE_OK) {
            // The cap is hit either when libcurl refuses an announced length or when Write stops
            // the transfer. This comes first because the second case would otherwise read as a
            // plain write error.
            if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                ++g_refusedTooLarge;
                return "response larger than " + std::to_string(maxBytes) + " bytes";
            }
            if (!fileError.empty()) return fileError;
            return errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
        }
        // With a body file the error page has gone into it; returning before keepFile is set gets
        // that file removed.
        if (status < 200 || status > 299) return "HTTP error " + std::to_string(status);
        if (!CloseFile()) return "cannot write " + filePath;
        keepFile = !filePath.empty();
        return {};
    }
};

// The multi handle of one engine. Its frame hook holds the only strong reference,
// so it goes, cancelling what is still running, when the engine goes.
struct HttpDriver {
    Engine* engine = nullptr;
    CURLM* multi = curl_multi_init();
    std::vector<std::shared_ptr<HttpRequest>> active;

    HttpDriver() = default;
    HttpDriver(const HttpDriver&) = delete;
    HttpDriver& operator=(const HttpDriver&) = delete;
    ~HttpDriver() {
        auto left = std::move(active);
        for (auto& r : left) {
            // Handles leave the multi handle before Finish frees them, and the multi handle itself
            // goes last. Anyone still holding a request sees it done and cancelled.
            curl_multi_remove_handle(multi, r->transfer_->easy);
            r->Finish(kCancelled);
        }
        curl_multi_cleanup(multi);
    }

    void Add(const std::shared_ptr<HttpRequest>& r) {
        // A request that cannot be added finishes here and never enters `active`, so each entry
        // there has a live handle in the multi handle.
        if (curl_multi_add_handle(multi, r->transfer_->easy) != CURLM_OK) {
            r->Finish("could not start the request");
            return;
        }
        active.push_back(r);
    }

    // The caller calls Finish afterwards and must hold its own reference, since the erase may drop
    // the last other one.
    void Remove(HttpRequest* r) {
        curl_multi_remove_handle(multi, r->transfer_->easy);
        std::erase_if(active, [r](const std::shared_ptr<HttpRequest>& a) { return a.get() == r; });
    }

    // One pass per frame without waiting for the network: curl_multi_perform moves what is ready,
    // then the loop collects the transfers that ended.
    void Step() {
        if (active.empty()) return;
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(active.begin(), active.end(), [&](const std::shared_ptr<HttpRequest>& a) {
                return a->transfer_->easy == msg->easy_handle;
            });
            if (it == active.end()) continue;
            // The reference and the result code are taken first: the erase invalidates `it` and
            // may drop the last other reference, and `msg` is no longer valid once the handle is
            // removed.
            std::shared_ptr<HttpRequest> r = *it;
            CURLcode code = msg->data.result;
            active.erase(it);
            curl_multi_remove_handle(multi, r->transfer_->easy);
            // Complete runs as the argument, before Finish destroys the transfer it reads from.
            r->Finish(r->transfer_->Complete(code, r->response_));
        }
    }
};

}  // namespace detail

namespace {

// Builds a transfer for `url`; a form makes it a multipart POST. Null with `error` set on failure.
std::unique_ptr<detail::HttpTransfer> MakeTransfer(const std::string& url, const HttpOptions& options,
                                                   const HttpForm* form, std::string* error) {
    // A hold refuses blocking and stepped requests alike, before any handle or body file is
    // touched.
    if (!ServerHold::Reason().empty()) {
        *error = ServerHold::Refusal();
        return nullptr;
    }
    GlobalInit();
    auto t = std::make_unique<detail::HttpTransfer>();
    t->easy = curl_easy_init();
    if (!t->easy) {
        *error = "could not create an HTTP handle";
        return nullptr;
    }
    t->maxBytes = options.maxBodyBytes;
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for its timeouts, which matters when blocking calls run on
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    // A negative timeout becomes 0, which means no limit.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(options.timeoutMs, 0)));
    // An answer that announces a longer body fails before any of it is read.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    // Peer and host name are always verified; only the trusted bundle can change.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string ca = options.caFile.empty() ? HttpClient::DefaultCaFile() : options.caFile;
    if (!ca.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str());  // curl keeps a copy
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &detail::HttpTransfer::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    if (!options.bodyFile.empty() && !t->OpenFile(options.bodyFile, error)) return nullptr;

    if (form) {
        t->mime = curl_mime_init(e);
        // libcurl copies names, values and types into the parts, so the form may be gone while a
        // stepped request is still sending.
        for (const FormPart& p : form->parts()) {
            curl_mimepart* part = curl_mime_addpart(t->mime);
            curl_mime_name(part, p.name.c_str());
            curl_mime_data(part, p.value.data(), p.value.size());
            if (!p.filename.empty()) {
                curl_mime_filename(part, p.filename.c_str());
                curl_mime_type(part, p.contentType.empty() ? "application/octet-stream" : p.contentType.c_str());
            }
        }
        curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
    }
    return t;
}

// The transfer is destroyed on return, so by then a body file is either complete or removed.
Result<HttpResponse> Perform(const std::string& url, const HttpOptions& options, const HttpForm* form) {
    std::string error;
    auto t = MakeTransfer(url, options, form, &error);
    if (!t) return Error{error};
    HttpResponse response;
    error = t->Complete(curl_easy_perform(t->easy), response);
    if (!error.empty()) return Error{error};
    return response;
}

}  // namespace

HttpForm& HttpForm::AddField(std::string name, std::string value) {
    parts_.push_back({std::move(name), std::move(value), {}, {}});
    return *this;
}

HttpForm& HttpForm::AddFile(std::string name, std::string filename, std::string bytes, std::string contentType) {
    parts_.push_back({std::move(name), std::move(bytes), std::move(filename), std::move(contentType)});
    return *this;
}

HttpForm& HttpForm::AddFile(std::string name, std::string filename, const Bytes& bytes, std::string contentType) {
    return AddFile(std::move(name), std::move(filename), std::string(bytes.begin(), bytes.end()),
                   std::move(contentType));
}

std::string HttpResponse::text() const {
    // A body shorter than three bytes cannot compare equal, so short and empty bodies come back
    // unchanged.
    if (body.compare(0, 3, "\xEF\xBB\xBF") == 0) return body.substr(3);
    return body;
}

// Defined here because destroying the unique_ptr needs the full HttpTransfer type, which the
// header only declares.
HttpRequest::~HttpRequest() = default;

// Ends a request on every path; an empty error means success. Resetting the transfer frees the
// easy handle, so a handle that was added must already be off the multi handle.
void HttpRequest::Finish(std::string error) {
    error_ = std::move(error);
    done_ = true;
    transfer_.reset();
    driver_.reset();
}

Result<HttpResponse> HttpRequest::result() const {
    if (!done_) return Error{"not done"};
    if (!error_.empty()) return Error{error_};
    return response_;
}

void HttpRequest::Cancel() {
    if (done_) return;
    auto self = shared_from_this();  // the driver may hold the last other reference
    if (auto d = driver_.lock()) d->Remove(this);
    Finish(kCancelled);
}

detail::WaitAwaiter HttpRequest::Wait() {
    // The condition holds a reference, so the request outlives the wait even if the caller drops
    // its own.
    return WaitUntil([self = shared_from_this()] { return self->done(); });
}

Result<HttpResponse> HttpClient::Get(const std::string& url, const HttpOptions& options) {
    return Perform(url, options, nullptr);
}

Result<std::string> HttpClient::GetText(const std::string& url, int timeoutMs) {
    HttpOptions options;
    options.timeoutMs = timeoutMs;
    auto r = Perform(url, options, nullptr);
    if (!r.ok()) return Error{r.error()};
    return r.value().text();
}

Result<Bytes> HttpClient::GetBytes(const std::string& url, int timeoutMs) {
    HttpOptions options;
    options.timeoutMs = timeoutMs;
    auto r = Perform(url, options, nullptr);
    if (!r.ok()) return Error{r.error()};
    return r.value().bytes();
}

Result<HttpResponse> HttpClient::PostForm(const std::string& url, const HttpForm& form, const HttpOptions& options) {
    return Perform(url, options, &form);
}

std::shared_ptr<HttpRequest> HttpClient::GetAsync(const std::string& url, const HttpOptions& options) {
    return Start(url, nullptr, options);
}

std::shared_ptr<HttpRequest> HttpClient::PostFormAsync(const std::string& url, const HttpForm& form,
                                                       const HttpOptions& options) {
    return Start(url, &form, options);
}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, const HttpForm* form,
                                               const HttpOptions& options) {
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<HttpRequest> r(new HttpRequest());
    r->url_ = url;
    Engine* engine = Engine::Current();
    // Failures to start come back as a request that is already done, never as null, so callers
    // wait and read the error in the same way.
    if (!engine) {
        r->Finish("no engine is running to step the request");
        return r;
    }
    if (!MainThread::IsMainThread()) {
        r->Finish("asynchronous requests start on the main thread only");
        return r;
    }

    static std::weak_ptr<detail::HttpDriver> current;  // main thread only
    auto driver = current.lock();
    // The requests of one engine share a driver. The static reference is weak so that the driver
    // goes with its hook; the first request, or a different current engine, creates a new driver
    // and hook.
    if (!driver || driver->engine != engine) {
        driver = std::make_shared<detail::HttpDriver>();
        driver->engine = engine;
        current = driver;
        engine->AddFrameHook([keep = driver] { keep->Step(); });
    }

    std::string error;
    r->transfer_ = MakeTransfer(url, options, form, &error);
    if (!r->transfer_) {
        r->Finish(error);
        return r;
    }
    // Set before Add, because a failing Add calls Finish, which clears it again.
    r->driver_ = driver;
    driver->Add(r);
    return r;
}

HttpCounters HttpClient::Counters() {
    // Four separate loads, so the figures may not belong to the same instant while other threads
    // transfer.
    return {g_transfersNow.load(), g_transfersPeak.load(), g_largestBody.load(), g_refusedTooLarge.load()};
}

void HttpClient::ResetCounters() {
    // With 3 transfers running after a peak of 8, the peak becomes 3. The running count is left
    // alone, since each live transfer still subtracts itself when it ends.
    g_transfersPeak = g_transfersNow.load();
    g_largestBody = 0;
    g_refusedTooLarge = 0;
}

void HttpClient::SetDefaultCaFile(std::string path) {
    std::lock_guard lock(g_caMutex);
    g_defaultCaFile = std::move(path);
}

std::string HttpClient::DefaultCaFile() {
    // The copy is made under the lock, as another thread may replace the path meanwhile.
    std::lock_guard lock(g_caMutex);
    return g_defaultCaFile;
}

CancelOnExit::~CancelOnExit() {
    if (request_) request_->Cancel();
}

// ---- TransferQueue ----

struct TransferQueue::State {
    int limit = 1;
    int running = 0;
    int peak = 0;
    // Starts at 1, as an empty or moved-from turn carries ticket 0.
    std::uint64_t nextTicket = 1;
    std::deque<std::uint64_t> waiting;

    bool Waits(std::uint64_t ticket) const {
        return std::find(waiting.begin(), waiting.end(), ticket) != waiting.end();
    }
    // A waiting ticket is let through when a place is free for it and for
    // every ticket asked before it.
    bool TryAdmit(std::uint64_t ticket) {
        auto it = std::find(waiting.begin(), waiting.end(), ticket);
        // A ticket no longer in line was admitted or released, so waiting on it again ends at once
        // and takes no second place.
        if (it == waiting.end()) return true;
        // With limit 3 and 1 running, 2 places are free: positions 0 and 1 pass and position 2
        // waits. If position 1 polls first, 1 place is left, still enough for position 0.
        if (it - waiting.begin() >= limit - running) return false;
        waiting.erase(it);
        peak = std::max(peak, ++running);
        return true;
    }
};

// A limit below 1 would admit nobody, so it is raised to 1. Turns share the state and may outlive
// the queue.
TransferQueue::TransferQueue(int limit) : state_(std::make_shared<State>()) { state_->limit = std::max(limit, 1); }

TransferQueue::~TransferQueue() = default;

TransferQueue::Turn TransferQueue::Ask() {
    Turn turn;
    turn.state_ = state_;
    turn.ticket_ = state_->nextTicket++;
    // The ticket joins the line now, not at Wait, and keeps its place ahead of later ones until it
    // is admitted or released.
    state_->waiting.push_back(turn.ticket_);
    return turn;
}

int TransferQueue::limit() const { return state_->limit; }
int TransferQueue::running() const { return state_->running; }
int TransferQueue::waiting() const { return static_cast<int>(state_->waiting.size()); }
int TransferQueue::peakRunning() const { return state_->peak; }

// Moving leaves the other turn without state, so its destructor gives nothing back.
TransferQueue::Turn::Turn(Turn&& other) noexcept
    : state_(std::move(other.state_)), ticket_(std::exchange(other.ticket_, 0)) {}

TransferQueue::Turn& TransferQueue::Turn::operator=(Turn&& other) noexcept {
    if (this != &other) {
        // The turn held so far goes back first; otherwise its place would stay taken.
        Release();
        state_ = std::move(other.state_);
        ticket_ = std::exchange(other.ticket_, 0);
    }
    return *this;
}

bool TransferQueue::Turn::held() const { return state_ && !state_->Waits(ticket_); }

detail::WaitAwaiter TransferQueue::Turn::Wait() {
    if (!state_) return WaitUntil([] { return true; });
    // The condition captures the state and ticket rather than the turn, so the turn may be moved
    // during the wait. The place is taken inside this check, in the frame where it first succeeds.
    return WaitUntil([state = state_, ticket = ticket_] { return state->TryAdmit(ticket); });
}

// A ticket still in line just leaves it; one no longer there was admitted, so its place is freed.
// Dropping the state makes a second call, or the destructor after it, do nothing, so `running`
// falls only once per turn.
void TransferQueue::Turn::Release() {
    if (!state_) return;
    auto it = std::find(state_->waiting.begin(), state_->waiting.end(), ticket_);
    if (it != state_->waiting.end()) {
        state_->waiting.erase(it);
    } else {
        --state_->running;
    }
    state_.reset();
}

}  // namespace mj
