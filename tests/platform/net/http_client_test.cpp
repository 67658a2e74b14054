/*
 * Exercises the HTTP client against local servers that record what they receive, so both ends of
 * an exchange can be checked. Blocking calls return a result, while the Async calls return a
 * shared request that moves on as the Harness runs frames; tests await done() before they read the
 * outcome. Later tests stream bodies to files and limit transfers with a queue. The default CA
 * file and the counters belong to HttpClient as a whole, so a test that changes the one puts it
 * back, and a test that measures peaks resets the other first.
 */
#include "platform/net/http_client.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/task.h"
#include "support/harness.h"
#include "support/http_server.h"
#include "support/test_ca.h"

namespace mj {
namespace {

using test::Harness;
using test::HttpRoute;
using test::TestCa;
using test::TestHttpServer;
using Clock = std::chrono::steady_clock;

// An empty part is found in every text, so a table row with "" accepts any message.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One CA for the whole suite: key generation is the slow part.
const TestCa& Ca() {
    // Built on first use and never deleted, so no destructor at exit can run while something still
    // refers to it.
    static TestCa* ca = new TestCa();
    return *ca;
}

TEST(HttpClientTest, GetTextReturnsBodyAndServerSeesQuery) {
    TestHttpServer server;
    server.ServeText("/gameLzMahjong/SetCorpinfo", "{\"ver\":110,\"name\":\"麻将\"}");
    auto r = HttpClient::GetText(server.Url("/gameLzMahjong/SetCorpinfo?g=80&name=%E5%BC%A0"));
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value(), "{\"ver\":110,\"name\":\"麻将\"}");
    auto reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "GET");
    EXPECT_EQ(reqs[0].path, "/gameLzMahjong/SetCorpinfo");
    // The server records the query as sent, still encoded. Param decodes it, turning %E5%BC%A0
    // into one character.
    EXPECT_EQ(reqs[0].query, "g=80&name=%E5%BC%A0");
    EXPECT_EQ(reqs[0].Param("name"), "张");
}

TEST(HttpClientTest, GetTextDropsByteOrderMark) {
    TestHttpServer server;
    // The literal is split because the 1 of the address is a hex digit and would otherwise join
    // the \xBF escape. Only the three mark bytes are dropped; the newline at the end stays.
    server.ServeText("/ip.txt", "\xEF\xBB\xBF" "10.0.0.8\n");
    auto r = HttpClient::GetText(server.Url("/ip.txt"));
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value(), "10.0.0.8\n");
}

TEST(HttpClientTest, GetBytesKeepsEveryByte) {
    TestHttpServer server;
    std::string bytes;
    // Makes 10240 bytes in which each value from 0 to 255 occurs 40 times, so a stop at a zero
    // byte or a change of line endings would show.
    for (int i = 0; i < 256 * 40; ++i) bytes.push_back(static_cast<char>(i % 256));
    server.ServeBytes("/bundle", bytes);
    auto r = HttpClient::GetBytes(server.Url("/bundle"));
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(std::string(r.value().begin(), r.value().end()), bytes);
}

TEST(HttpClientTest, StatusOutside2xxIsAnErrorNamingTheStatus) {
    TestHttpServer server;
    server.Serve("/busy", HttpRoute{503, "try later", "text/plain", 0});
    server.Serve("/gone", HttpRoute{410, "", "text/plain", 0});
    server.Serve("/created", HttpRoute{201, "made", "text/plain", 0});
    struct Case {
        const char* path;
        bool ok;
        const char* status;
    };
    // No route is set for /missing, so the server's own 404 is tested. The 201 shows that success
    // means the whole 2xx range and not just 200.
    for (const Case& c : {Case{"/missing", false, "404"}, Case{"/busy", false, "503"}, Case{"/gone", false, "410"},
                          Case{"/created", true, ""}}) {
        SCOPED_TRACE(c.path);
        auto r = HttpClient::Get(server.Url(c.path));
        EXPECT_EQ(r.ok(), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(Contains(r.error(), c.status)) << r.error();
        }
    }
}

TEST(HttpClientTest, TimeOutAgainstSlowHandler) {
    TestHttpServer server;
    server.Serve("/slow", HttpRoute{200, "late", "text/plain", 5000});
    auto start = Clock::now();
    auto r = HttpClient::GetText(server.Url("/slow"), 200);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(Contains(r.error(), "timed out")) << r.error();
    // Well under the delay of the route, so the call must have given up by itself and not waited
    // for the answer.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

TEST(HttpClientTest, RefusedConnectionIsAnError) {
    // The inner block starts a server only to learn a port that could be listened on, then
    // destroys it, so that nobody should be answering there when the client connects.
    int port;
    {
        TestHttpServer gone;
        port = gone.port();
    }
    auto r = HttpClient::GetText("http://127.0.0.1:" + std::to_string(port) + "/x", 2000);
    ASSERT_FALSE(r.ok());
}

// A file URL must end in an error, not in a read of the local disk.
TEST(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    test::TempDir dir;
    auto r = HttpClient::GetText("file://" + dir.path());
    ASSERT_FALSE(r.ok());
}

TEST(HttpClientTest, HttpsWithTrustedTestCaSucceeds) {
    auto server = TestHttpServer::Https(Ca());
    server->ServeText("/secure", "safe");
    for (const std::string host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        HttpOptions options;
        options.caFile = Ca().caFile();
        // The address is put together by hand so that the host can vary while the server stays the
        // same. Its certificate has to be valid for both the IP address and the name.
        auto r = HttpClient::Get("https://" + host + ":" + std::to_string(server->port()) + "/secure", options);
        ASSERT_TRUE(r.ok()) << r.error();
        EXPECT_EQ(r.value().body, "safe");
    }
}

TEST(HttpClientTest, HttpsFailsWithoutTrustingTheTestCa) {
    auto server = TestHttpServer::Https(Ca());
    server->ServeText("/secure", "safe");
    auto r = HttpClient::GetText(server->Url("/secure"));  // the system store does not know the test CA
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(Contains(r.error(), "certificate")) << r.error();
    // The handshake fails before any request is sent, so the server must have recorded none.
    EXPECT_TRUE(server->Requests().empty());
}

// The client does name the test CA here, so the failure is due to the certificate the server
// presents and not to a missing CA file.
TEST(HttpClientTest, HttpsWithUntrustedCertificateFails) {
    auto server = TestHttpServer::Https(Ca(), /*untrusted=*/true);
    server->ServeText("/secure", "safe");
    HttpOptions options;
    options.caFile = Ca().caFile();
    auto r = HttpClient::Get(server->Url("/secure"), options);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(Contains(r.error(), "certificate")) << r.error();
    EXPECT_TRUE(server->Requests().empty());
}

TEST(HttpClientTest, DefaultCaFileAppliesToRequestsNamingNone) {
    auto server = TestHttpServer::Https(Ca());
    server->ServeText("/secure", "safe");
    HttpClient::SetDefaultCaFile(Ca().caFile());
    auto withCa = HttpClient::GetText(server->Url("/secure"));
    // Cleared before the first ASSERT, because a failed ASSERT returns at once and would leave the
    // default in place for later tests.
    HttpClient::SetDefaultCaFile("");
    auto without = HttpClient::GetText(server->Url("/secure"));
    ASSERT_TRUE(withCa.ok()) << withCa.error();
    EXPECT_EQ(withCa.value(), "safe");
    EXPECT_FALSE(without.ok());
}

TEST(HttpClientTest, MultipartPostArrivesIntact) {
    TestHttpServer server;
    server.ServeText("/gameLzMahjong/UploadClientLog", "ok");
    std::string fileBytes = "line 1\r\n日志\0\xff end";
    // The explicit length keeps the leading zero byte, which a plain literal would treat as the
    // end.
    fileBytes += std::string("\0\x01\x02", 3);
    HttpForm form;
    // Each Add call returns the form, so calls can be chained. The space and & need no encoding in
    // a multipart body and must arrive as they are.
    form.AddField("userid", "10086").AddField("content", "出牌太慢 & 卡").AddFile("file", "123logo.txt", fileBytes, "text/plain");
    auto r = HttpClient::PostForm(server.Url("/gameLzMahjong/UploadClientLog"), form);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value().body, "ok");

    auto reqs = server.RequestsTo("/gameLzMahjong/UploadClientLog");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_TRUE(Contains(reqs[0].Header("Content-Type"), "multipart/form-data"));
    ASSERT_EQ(reqs[0].parts.size(), 3u);
    const auto* uid = reqs[0].Part("userid");
    const auto* content = reqs[0].Part("content");
    const auto* file = reqs[0].Part("file");
    // Stops here if a part is absent, since the checks below dereference all three pointers.
    ASSERT_TRUE(uid && content && file);
    EXPECT_EQ(uid->content, "10086");
    // A plain field has no file name, which is how the server tells it from an uploaded file.
    EXPECT_TRUE(uid->filename.empty());
    EXPECT_EQ(content->content, "出牌太慢 & 卡");
    EXPECT_EQ(file->filename, "123logo.txt");
    EXPECT_EQ(file->contentType, "text/plain");
    EXPECT_EQ(file->content, fileBytes);
}

TEST(HttpClientTest, AnswerLargerThanLimitFails) {
    TestHttpServer server;
    server.ServeBytes("/big", std::string(100000, 'x'));
    HttpOptions options;
    options.maxBodyBytes = 1000;
    auto r = HttpClient::Get(server.Url("/big"), options);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(Contains(r.error(), "larger")) << r.error();
}

TEST(HttpRequestTest, AsyncGetIsSteppedByFrames) {
    Harness h;
    TestHttpServer server;
    server.ServeText("/ver.txt", "12");
    auto request = HttpClient::GetAsync(server.Url("/ver.txt"));
    // No frame has run since the request was made, so it cannot be done yet, however quick the
    // server is.
    EXPECT_FALSE(request->done());
    ASSERT_TRUE(h.Await([&] { return request->done(); }));
    EXPECT_TRUE(request->ok()) << request->error();
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text(), "12");
    ASSERT_TRUE(request->result().ok());
    EXPECT_EQ(request->result().value().body, "12");
}

// An error status still leaves its code and body on the request, while result() holds only the
// error. Code that needs the server's explanation has to read body().
TEST(HttpRequestTest, AsyncErrorKeepsStatusAndBody) {
    Harness h;
    TestHttpServer server;
    auto request = HttpClient::GetAsync(server.Url("/nothing"));
    ASSERT_TRUE(h.Await([&] { return request->done(); }));
    EXPECT_FALSE(request->ok());
    EXPECT_EQ(request->status(), 404);
    EXPECT_EQ(request->body(), "not found");
    EXPECT_TRUE(Contains(request->error(), "404"));
    EXPECT_FALSE(request->result().ok());
}

// All eight requests are started before a frame runs, and each has a body of its own, so an answer
// given to the wrong request would be noticed.
TEST(HttpRequestTest, ManyRequestsAtOnceAllComplete) {
    Harness h;
    TestHttpServer server;
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 8; ++i) {
        server.ServeText("/r" + std::to_string(i), "body" + std::to_string(i));
        requests.push_back(HttpClient::GetAsync(server.Url("/r" + std::to_string(i))));
    }
    ASSERT_TRUE(h.Await([&] {
        for (auto& r : requests) {
            if (!r->done()) return false;
        }
        return true;
    }));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(requests[i]->text(), "body" + std::to_string(i));
}

TEST(HttpRequestTest, AsyncMultipartPost) {
    Harness h;
    TestHttpServer server;
    server.ServeText("/gameLzMahjong/UploadMp3", "done");
    HttpForm form;
    form.AddFile("file", "voice.wav", Bytes{'R', 'I', 'F', 'F', 0, 0, 0xff}, "audio/wav").AddField("uid", "7");
    auto request = HttpClient::PostFormAsync(server.Url("/gameLzMahjong/UploadMp3"), form);
    ASSERT_TRUE(h.Await([&] { return request->done(); }));
    ASSERT_TRUE(request->ok()) << request->error();
    auto reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    ASSERT_NE(reqs[0].Part("file"), nullptr);
    // Seven bytes: the four letters, two zeros and 0xff. Without the length the comparison would
    // end after RIFF.
    EXPECT_EQ(reqs[0].Part("file")->content, std::string("RIFF\0\0\xff", 7));
    EXPECT_EQ(reqs[0].Part("file")->contentType, "audio/wav");
    EXPECT_EQ(reqs[0].Param("uid"), "");  // a form field, not a query parameter
    EXPECT_EQ(reqs[0].Part("uid")->content, "7");
}

// Fetches a URL in a task and keeps what it saw.
class Fetcher : public Component {
public:
    // Has to be set between AddComponent and the first frame, because Start launches the task that
    // reads it.
    std::string url;
    bool resumed = false;
    std::string seen;
    long resumedFrame = -1;
    // Held as a member so that the test can watch the request while the task is suspended.
    std::shared_ptr<HttpRequest> request;

    void Start() override { StartCoroutine(Fetch()); }

    Task Fetch() {
        request = HttpClient::GetAsync(url);
        co_await request->Wait();
        resumed = true;
        resumedFrame = Engine::Get().frameCount();
        seen = request->ok() ? request->text() : "error: " + request->error();
    }
};

TEST(HttpRequestTest, TaskThatAwaitsRequestResumesWhenDone) {
    Harness h;
    TestHttpServer server;
    server.Serve("/LantingConfig.txt", HttpRoute{200, "{\"downAppUrlStr\":\"x\"}", "text/plain", 100});
    auto* go = GameObject::Create("fetcher");
    auto* fetcher = go->AddComponent<Fetcher>();
    fetcher->url = server.Url("/LantingConfig.txt");
    // Enough frames for Start to run and the task to suspend, but too few for the delayed answer
    // to arrive.
    h.Frames(3);
    ASSERT_NE(fetcher->request, nullptr);
    EXPECT_FALSE(fetcher->resumed);
    // Set by the first check that finds the request done, while the task may still be suspended.
    long doneFrame = -1;
    ASSERT_TRUE(h.Await([&] {
        if (doneFrame < 0 && fetcher->request->done()) doneFrame = h.engine().frameCount();
        return fetcher->resumed;
    }));
    EXPECT_EQ(fetcher->seen, "{\"downAppUrlStr\":\"x\"}");
    // The task may resume in the frame in which the request ends or in the next one, but no later.
    EXPECT_LE(fetcher->resumedFrame, doneFrame + 1);
}

TEST(HttpRequestTest, CancelEndsTheRequestAtOnce) {
    Harness h;
    TestHttpServer server;
    server.Serve("/slow", HttpRoute{200, "late", "text/plain", 5000});
    auto request = HttpClient::GetAsync(server.Url("/slow"));
    // Waits until the server has seen the request, so that Cancel hits a transfer already under
    // way.
    ASSERT_TRUE(h.Await([&] { return !server.Requests().empty(); }));
    request->Cancel();
    EXPECT_TRUE(request->done());
    EXPECT_FALSE(request->ok());
    EXPECT_EQ(request->error(), "cancelled");
    // Later frames must not replace the cancelled outcome with a late answer or another error.
    h.Frames(2);
    EXPECT_EQ(request->error(), "cancelled");
}

TEST(HttpRequestTest, AsyncTimeOut) {
    Harness h;
    TestHttpServer server;
    server.Serve("/slow", HttpRoute{200, "late", "text/plain", 5000});
    HttpOptions options;
    options.timeoutMs = 200;
    auto request = HttpClient::GetAsync(server.Url("/slow"), options);
    // Await gets a limit of its own, so a request that ignored its time-out would fail the test
    // instead of holding it up until the late answer.
    ASSERT_TRUE(h.Await([&] { return request->done(); }, 3.0));
    EXPECT_TRUE(Contains(request->error(), "timed out")) << request->error();
}

// The test's shared pointer outlives the engine. Without a driver the request could never finish,
// so destroying the engine must end it as cancelled, or whoever checks done() would wait for ever.
TEST(HttpRequestTest, RequestsOfADestroyedEngineAreCancelled) {
    TestHttpServer server;
    server.Serve("/slow", HttpRoute{200, "late", "text/plain", 5000});
    server.ServeText("/fast", "quick");
    std::shared_ptr<HttpRequest> request;
    {
        // Made after the server and destroyed before it, so the server is still up when the engine
        // goes down.
        Harness h;
        request = HttpClient::GetAsync(server.Url("/slow"));
        ASSERT_TRUE(h.Await([&] { return !server.Requests().empty(); }));
        EXPECT_FALSE(request->done());
    }
    EXPECT_TRUE(request->done());
    EXPECT_EQ(request->error(), "cancelled");

    Harness next;  // a new engine gets a fresh driver
    auto again = HttpClient::GetAsync(server.Url("/fast"));
    ASSERT_TRUE(next.Await([&] { return again->done(); }));
    EXPECT_EQ(again->text(), "quick");
}

TEST(HttpRequestTest, StartedOffTheMainThreadFailsAtOnce) {
    Harness h;
    TestHttpServer server;
    std::shared_ptr<HttpRequest> request;
    // The join guarantees that the pointer is assigned before this thread reads it.
    std::thread([&] { request = HttpClient::GetAsync(server.Url("/x")); }).join();
    EXPECT_TRUE(request->done());
    EXPECT_FALSE(request->ok());
    // Runs frames to show that the refused request was not merely postponed: the server must still
    // have seen nothing.
    h.Frames(2);
    EXPECT_TRUE(server.Requests().empty());
}

// There is no Harness here, so nothing could step the request. It has to be done on return, or a
// caller would wait without end.
TEST(HttpRequestTest, WithoutEngineFailsAtOnce) {
    auto request = HttpClient::GetAsync("http://127.0.0.1:1/");
    EXPECT_TRUE(request->done());
    EXPECT_FALSE(request->ok());
}

}  // namespace
}  // namespace mj

namespace mj {
namespace {

// Returns a marker for an unreadable file, so that a failed comparison does not look like one with
// an empty file.
std::string ReadFile(const std::string& path) {
    auto bytes = Files::ReadBytes(path);
    return bytes ? std::string(bytes.value().begin(), bytes.value().end()) : std::string("<missing>");
}

// A body streamed to a file: kept whole on success, gone on any failure, never held in memory.
TEST(HttpBodyFileTest, ArrivesWholeOrLeavesNoFile) {
    Harness h;
    TestHttpServer server;
    // The cap below is exactly this size. 200000 bytes must therefore pass and 200001, the body
    // plus "x", must be refused, which shows that the limit is inclusive.
    const std::string body(200000, 'b');
    // An announced length can be refused before the body arrives, but a chunked answer is found
    // too large only while it streams, perhaps after part of the file was written. The two cut
    // cases end the body early at 70000; they must fail without being counted as too large.
    struct Case {
        const char* name;
        HttpRoute route;
        bool ok;
        const char* error;  // part of the error text
        long refused;       // answers counted as too large
    };
    const Case cases[] = {
        {"whole", {200, body, "application/octet-stream", 0}, true, "", 0},
        {"chunked", {200, body, "application/octet-stream", 0, true}, true, "", 0},
        {"announced over the cap", {200, body + "x", "application/octet-stream", 0}, false, "larger", 1},
        {"chunked over the cap", {200, body + "x", "application/octet-stream", 0, true}, false, "larger", 1},
        {"cut short", {200, body, "application/octet-stream", 0, false, 70000}, false, "", 0},
        {"chunks cut short", {200, body, "application/octet-stream", 0, true, 70000}, false, "", 0},
        {"an error status", {503, "busy", "text/plain", 0}, false, "503", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/bundle", c.route);
        const std::string file = h.dataDir().File("bundle.part");
        HttpOptions options;
        options.maxBodyBytes = body.size();
        options.bodyFile = file;
        // The largest body held is a maximum over time, so it has to be reset for each case.
        HttpClient::ResetCounters();
        auto request = HttpClient::GetAsync(server.Url("/bundle"), options);
        ASSERT_TRUE(h.Await([&] { return request->done(); }));
        EXPECT_EQ(request->ok(), c.ok) << request->error();
        EXPECT_TRUE(Contains(request->error(), c.error)) << request->error();
        // With bodyFile set, body() stays empty even for an error status, whose text is not kept
        // either.
        EXPECT_TRUE(request->body().empty());
        EXPECT_EQ(HttpClient::Counters().largestBodyHeld, 0u) << "the body went to the file only";
        EXPECT_EQ(HttpClient::Counters().refusedTooLarge, c.refused);
        if (c.ok) {
            EXPECT_EQ(ReadFile(file), body);
        } else {
            EXPECT_FALSE(Files::Exists(file));
        }
        // Clears the way for the next case, so that a file left by a success cannot be taken for
        // one that a failure left behind. After a failure there is nothing to remove and the
        // result is ignored.
        std::remove(file.c_str());
    }
}

// 5000 bytes meet the cap exactly and pass, while 5001 do not. The counters cover blocking calls
// too, and transfersNow must be back at zero after a refusal.
TEST(HttpBodyFileTest, MemoryBodiesAreCountedAndCapped) {
    TestHttpServer server;
    server.ServeBytes("/text", std::string(5000, 't'));
    server.Serve("/chunks", HttpRoute{200, std::string(5001, 'c'), "text/plain", 0, true});
    HttpClient::ResetCounters();
    HttpOptions options;
    options.maxBodyBytes = 5000;
    auto text = HttpClient::Get(server.Url("/text"), options);
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(HttpClient::Counters().largestBodyHeld, 5000u);
    auto chunks = HttpClient::Get(server.Url("/chunks"), options);
    ASSERT_FALSE(chunks.ok());
    EXPECT_TRUE(Contains(chunks.error(), "larger")) << chunks.error();
    EXPECT_EQ(HttpClient::Counters().refusedTooLarge, 1);
    // The refused body must have been dropped before more than the cap was held in memory.
    EXPECT_LE(HttpClient::Counters().largestBodyHeld, 5000u);
    EXPECT_EQ(HttpClient::Counters().transfersNow, 0);
}

TEST(HttpBodyFileTest, CancelAndLinksLeaveNothingWritten) {
    Harness h;
    TestHttpServer server;
    server.Serve("/slow", HttpRoute{200, "late", "text/plain", 5000});
    server.ServeText("/fast", "quick");
    HttpOptions options;
    options.bodyFile = h.dataDir().File("slow.part");
    auto request = HttpClient::GetAsync(server.Url("/slow"), options);
    ASSERT_TRUE(h.Await([&] { return !server.Requests().empty(); }));
    // The file is there before any answer has arrived, so the check after Cancel proves a removal
    // and not just that nothing was ever made.
    EXPECT_TRUE(Files::Exists(options.bodyFile));
    request->Cancel();
    EXPECT_FALSE(Files::Exists(options.bodyFile));

    // A link at the file's place is not followed.
    const std::string target = h.dataDir().File("elsewhere");
    ASSERT_TRUE(Files::WriteText(target, "keep"));
    options.bodyFile = h.dataDir().File("link.part");
    ASSERT_EQ(::symlink(target.c_str(), options.bodyFile.c_str()), 0);
    auto linked = HttpClient::GetAsync(server.Url("/fast"), options);
    ASSERT_TRUE(h.Await([&] { return linked->done(); }));
    EXPECT_FALSE(linked->ok());
    // The old content shows that the download neither wrote through the link nor emptied its
    // target.
    EXPECT_EQ(ReadFile(target), "keep");
}

// Tasks that each take a turn of a queue of two, then download.
class QueuedFetcher : public Component {
public:
    // Not owned. It must be set before the first frame, since Fetch uses it at once.
    TransferQueue* queue = nullptr;
    std::string url;
    bool done = false;
    bool ok = false;

    void Start() override { StartCoroutine(Fetch()); }
    Task Fetch() {
        // A local of the task, so the place is given back when the task ends and also when its
        // object is destroyed while the task is suspended.
        TransferQueue::Turn turn = queue->Ask();
        co_await turn.Wait();
        auto request = HttpClient::GetAsync(url);
        // Cancels the download if the task is destroyed while waiting for it. Locals are destroyed
        // in reverse order, so this happens before the turn is given up and the next task can
        // start its own transfer.
        CancelOnExit cancel(request);
        co_await request->Wait();
        // Stored before done, which is the flag the test waits for.
        ok = request->ok() && request->text() == "r";
        done = true;
    }
};

TEST(TransferQueueTest, AtMostTheLimitRunAndEveryoneGetsATurn) {
    Harness h;
    TestHttpServer server;
    server.Serve("/r", HttpRoute{200, "r", "text/plain", 40});
    TransferQueue queue(2);
    std::vector<QueuedFetcher*> fetchers;
    for (int i = 0; i < 8; ++i) {
        auto* f = GameObject::Create("fetcher")->AddComponent<QueuedFetcher>();
        f->queue = &queue;
        f->url = server.Url("/r");
        fetchers.push_back(f);
    }
    // One leaves while waiting, one while downloading: both give their place up.
    h.Frames(2);
    // With a limit of two, eight tasks split into two that run and six that wait.
    EXPECT_EQ(queue.running(), 2);
    EXPECT_EQ(queue.waiting(), 6);
    // The first fetcher holds a turn and the last is still waiting, so running falls from 2 to 1
    // and waiting from 6 to 5. The free place is not filled until frames run again.
    DestroyImmediate(fetchers[0]->gameObject());
    DestroyImmediate(fetchers[7]->gameObject());
    EXPECT_EQ(queue.running(), 1);
    EXPECT_EQ(queue.waiting(), 5);
    // Drops the two pointers whose objects were just destroyed; the loops below would otherwise
    // read freed memory.
    fetchers.erase(fetchers.begin());
    fetchers.pop_back();

    ASSERT_TRUE(h.Await([&] {
        for (auto* f : fetchers) {
            if (!f->done) return false;
        }
        return true;
    }));
    for (auto* f : fetchers) EXPECT_TRUE(f->ok);
    EXPECT_EQ(queue.peakRunning(), 2);
    // An upper bound only, because the server need not see two requests overlap even when two
    // tasks hold turns.
    EXPECT_LE(server.PeakConcurrent(), 2);
    EXPECT_EQ(queue.running(), 0);
    EXPECT_EQ(queue.waiting(), 0);
    h.Frames(2);
    EXPECT_EQ(HttpClient::Counters().transfersNow, 0) << "the destroyed task's download was cancelled";
}

}  // namespace
}  // namespace mj
