// Outside text in log lines: escaped control characters and a bounded length.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "support/harness.h"

namespace mj {
namespace {

// Checks how control characters, bad bytes and overlong text come out in the log. LogQuote is
// tested alone first, for its escapes and then for its length limit. The last test writes through
// Log and reads back what LogCapture collected; there an embedded line end is escaped, while a
// single backslash stays as it is.
TEST(LogQuoteTest, ControlCharactersAndBadBytesAreEscaped) {
    struct Case {
        std::string in, out;
    };
    // The NUL case passes its length, 7, since a plain literal would end at the NUL. The split
    // literal keeps the 2 out of the hex escape.
    const Case cases[] = {
        {"onLogin", "onLogin"},
        {"第一次载入", "第一次载入"},
        {"a\nb\r\n", "a\\nb\\r\\n"},
        {"x\x1b[31mred\x1b[0m", "x\\x1b[31mred\\x1b[0m"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"tab\tdel\x7f", "tab\\tdel\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"c1 \xc2\x9b" "2J", "c1 \\xc2\\x9b2J"},  // the one-byte CSI of UTF-8
        {"cut \xe5\x85", "cut \\xe5\\x85"},
        {"bad \xff\xfe", "bad \\xff\\xfe"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(LogQuote(c.in), c.out) << c.in;
}

TEST(LogQuoteTest, LongTextKeepsAPrefixCutOnACharacter) {
    std::string big(100000, 'a');
    std::string q = LogQuote(big);
    EXPECT_EQ(q, std::string(kLogQuoteBytes, 'a') + "...(100000 bytes)");

    // 3-byte characters: the cut never splits one.
    std::string han;
    for (int i = 0; i < 100; ++i) han += "牌";
    // Three characters take 9 bytes and a fourth would need 12, over the limit of 10.
    std::string cut = LogQuote(han, 10);
    EXPECT_EQ(cut, "牌牌牌...(300 bytes)");

    // An escape is never cut in half.
    EXPECT_EQ(LogQuote("ab\n\n\n", 5), "ab\\n...(5 bytes)");
    // Text of exactly the limit is whole, so it gets no suffix.
    EXPECT_EQ(LogQuote("short", 5), "short");
}

TEST(LogQuoteTest, EveryWrittenLineIsOneBoundedLine) {
    test::LogCapture log;
    Log::Info("method: x\n[error] forged line");
    Log::Warning(std::string(10 << 20, 'z'));
    Log::Info("已连接 \\ kept");
    Log::Info("queued {\"a\":1}\r\n");
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);
    EXPECT_NE(lines[0].find("x\\n[error] forged line"), std::string::npos) << lines[0];
    // The extra 40 bytes leave room for the suffix that gives the full length.
    EXPECT_LE(lines[1].size(), kLogLineBytes + 40);
    EXPECT_NE(lines[1].find("(10485760 bytes)"), std::string::npos);
    EXPECT_NE(lines[2].find("已连接 \\ kept"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], "queued {\"a\":1}\r\n") << "a closing line end is kept";
}

}  // namespace
}  // namespace mj
