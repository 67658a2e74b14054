// The line framer on its own: bytes in, lines out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/socket/line_framer.h"

namespace mj {
namespace {

// Drives LineFramer with hand-made byte chunks and compares what comes out with the lines
// expected. Chunks go through FeedAll into one framer, whose callback yields finished lines while
// the return value reports policy answers and overflow; bytes without a line end stay in the
// framer and show in pending(). Since that remainder carries over from one Feed to the next, each
// scenario starts with a fresh framer and feeds its chunks in stream order.
struct Fed {
    std::vector<std::string> lines;
    std::size_t policies = 0;
    bool overflow = false;
};

// Feeds the chunks in order and collects everything handed out.
Fed FeedAll(LineFramer& framer, const std::vector<std::string>& chunks) {
    Fed out;
    for (const auto& chunk : chunks) {
        // The view is copied into a string of its own, so the collected lines stay valid after the
        // callback returns.
        auto r = framer.Feed(chunk, [&](std::string_view line) { out.lines.emplace_back(line); });
        out.policies += r.policies;
        // Overflow is sticky: one overflowing chunk marks the whole run, even if later chunks are
        // fine.
        out.overflow = out.overflow || r.overflow;
    }
    return out;
}

// `policies` comes last because it has a default, so rows without a policy answer can leave it
// out.
struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
    std::size_t pendingAfter;
    std::size_t policies = 0;
};

TEST(LineFramer, CutsLinesAsTheyComplete) {
    const std::string policy =
        "<?xml version=\"1.0\"?><cross-domain-policy><allow-access-from domain=\"*\" to-ports=\"*\"/></cross-domain-policy>";
    // In the second row the read ends after {"b", so 4 bytes stay pending. The NUL row gives its
    // length, 7 + 1 + 7 + 2 = 17, because a string built from the bare literal would stop at the
    // NUL.
    const std::vector<Case> cases = {
        {"two lines in one read", {"{\"a\":1}\r\n{\"b\":2}\r\n"}, {"{\"a\":1}", "{\"b\":2}"}, 0},
        {"a complete line goes out though the read ends mid-line", {"{\"a\":1}\r\n{\"b\""}, {"{\"a\":1}"}, 4},
        {"the rest completes the second line", {"{\"a\":1}\r\n{\"b\"", ":2}\r\n"}, {"{\"a\":1}", "{\"b\":2}"}, 0},
        {"a line end split between reads", {"{\"a\":1}\r", "\n"}, {"{\"a\":1}"}, 0},
        {"a line not ending in a brace", {"[1,2]\r\n"}, {"[1,2]"}, 0},
        {"empty pieces are dropped", {"\r\n\r\n{}\r\n\r\n"}, {"{}"}, 0},
        {"a lone CR or LF does not cut", {"{\"a\":\"x\ry\nz\"}\r\n"}, {"{\"a\":\"x\ry\nz\"}"}, 0},
        {"a \"<\" inside a text is ordinary", {"{\"words\":\"a<b\"}\r\n{\"c\":1}\r\n"}, {"{\"words\":\"a<b\"}", "{\"c\":1}"}, 0},
        {"policy answer ended by NUL before a line", {policy + std::string(1, '\0') + "{\"a\":1}\r\n"}, {"{\"a\":1}"}, 0, 1},
        {"policy answer glued to a line", {policy + "{\"a\":1}\r\n"}, {"{\"a\":1}"}, 0, 1},
        {"policy answer on a line of its own", {policy + "\r\n{\"a\":1}\r\n"}, {"{\"a\":1}"}, 0, 1},
        {"policy answer alone, NUL-terminated", {policy + std::string(1, '\0')}, {}, 0, 1},
        {"an unfinished policy document is handed out as it is", {"<cross-domain-policy>\r\n"}, {"<cross-domain-policy>"}, 0},
        {"NUL ends a piece", {std::string("{\"a\":1}\0{\"b\":2}\r\n", 17)}, {"{\"a\":1}", "{\"b\":2}"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineFramer framer;
        Fed fed = FeedAll(framer, c.chunks);
        EXPECT_EQ(fed.lines, c.lines);
        EXPECT_EQ(framer.pending(), c.pendingAfter);
        EXPECT_EQ(fed.policies, c.policies);
        EXPECT_FALSE(fed.overflow);
    }
}

// Chunks are cut by byte, so a cut may fall inside a three-byte character or between CR and LF.
// The first cut takes every position; the second starts at the first and moves on by 7, so empty
// chunks at the start, middle or end are fed too.
TEST(LineFramer, AnySplitOfTheStreamGivesTheSameLines) {
    const std::string stream = "{\"method\":\"onShowWords\",\"words\":\"碰<杠>\"}\r\n{\"method\":\"heartbeat\"}\r\n";
    const std::vector<std::string> expected = {"{\"method\":\"onShowWords\",\"words\":\"碰<杠>\"}",
                                               "{\"method\":\"heartbeat\"}"};
    for (std::size_t a = 0; a <= stream.size(); ++a) {
        for (std::size_t b = a; b <= stream.size(); b += 7) {
            LineFramer framer;
            Fed fed = FeedAll(framer, {stream.substr(0, a), stream.substr(a, b - a), stream.substr(b)});
            // ASSERT stops at the first bad split, and the message names its two cuts.
            ASSERT_EQ(fed.lines, expected) << "cut at " << a << " and " << b;
            ASSERT_EQ(framer.pending(), 0u);
        }
    }
}

TEST(LineFramer, ByteAtATime) {
    const std::string stream = "{\"a\":\"中文\"}\r\n{\"b\":2}\r\n";
    LineFramer framer;
    std::vector<std::string> chunks;
    for (char ch : stream) chunks.emplace_back(1, ch);
    Fed fed = FeedAll(framer, chunks);
    EXPECT_EQ(fed.lines, (std::vector<std::string>{"{\"a\":\"中文\"}", "{\"b\":2}"}));
}

// Overflow has to be reported by the very chunk that takes the total past kMaxPending, and the
// framer then drops what it held, leaving pending() at 0.
TEST(LineFramer, BoundOnBytesWithoutALineEnd) {
    LineFramer framer;
    const std::string chunk(64 * 1024, 'x');
    bool overflow = false;
    std::size_t fedBytes = 0;
    // The limit of twice the bound ends the loop if overflow is never reported.
    while (!overflow && fedBytes <= 2 * LineFramer::kMaxPending) {
        overflow = framer.Feed(chunk, [](std::string_view) { ADD_FAILURE() << "no line expected"; }).overflow;
        fedBytes += chunk.size();
    }
    EXPECT_TRUE(overflow);
    EXPECT_GT(fedBytes, LineFramer::kMaxPending);
    EXPECT_LE(fedBytes, LineFramer::kMaxPending + chunk.size());
    EXPECT_EQ(framer.pending(), 0u);

    // Exactly at the bound is still a line.
    LineFramer atBound;
    std::string big(LineFramer::kMaxPending, 'y');
    std::size_t got = 0;
    auto r = atBound.Feed(big, [&](std::string_view) { ++got; });
    EXPECT_FALSE(r.overflow);
    // CR LF arrives in a second read and does not count towards the bound: the line handed out is
    // kMaxPending bytes long, without its line end.
    r = atBound.Feed("\r\n", [&](std::string_view line) {
        ++got;
        EXPECT_EQ(line.size(), LineFramer::kMaxPending);
    });
    EXPECT_FALSE(r.overflow);
    EXPECT_EQ(got, 1u);
}

TEST(LineFramer, ManyLinesInOneBigRead) {
    std::string stream;
    for (int i = 0; i < 1000; ++i) stream += "{\"i\":" + std::to_string(i) + "}\r\n";
    LineFramer framer;
    int next = 0;
    // `next` is both the number expected in the line and the count so far, so a lost, doubled or
    // reordered line fails the comparison.
    framer.Feed(stream, [&](std::string_view line) {
        EXPECT_EQ(line, "{\"i\":" + std::to_string(next) + "}");
        ++next;
    });
    // Needed as well, since a callback that never ran would fail nothing inside it.
    EXPECT_EQ(next, 1000);
}

}  // namespace
}  // namespace mj
