/*
 * Checks the MD5 and percent-encoding helpers against fixed strings, treating their input as bytes
 * with a length.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/data/crypto.h"
#include "platform/net/url.h"

namespace mj {
namespace {

TEST(Md5Test, KnownVectors) {
    struct Case {
        // Carries its own length, so "a\0b" is hashed as three bytes and does not end at the zero.
        std::string input;
        const char* hex;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Md5Hex(c.input), c.hex);
    }
}

TEST(Md5Test, UppercaseVariantMatchesLowercase) {
    EXPECT_EQ(Md5HexUpper(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Md5HexUpper("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(Md5Test, HashesUtf8Bytes) {
    // "中文" is E4 B8 AD E6 96 87 in UTF-8.
    EXPECT_EQ(Md5Hex("中文"), Md5Hex("\xE4\xB8\xAD\xE6\x96\x87"));
    // The digest is 16 bytes, each printed as two hex digits.
    EXPECT_EQ(Md5Hex("中文").size(), 32u);
}

// Letters, digits and -_.~ pass unchanged. Every other byte becomes % and two upper-case hex
// digits, so one Chinese character takes three groups and a space is %20, not +. The percent sign
// is encoded as well, so encoding a text twice changes it again: 100% gives 100%25, then 100%2525.
TEST(PercentEncodeTest, Cases) {
    struct Case {
        std::string input;
        std::string encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"张三", "%E5%BC%A0%E4%B8%89"},
        {"李 四", "%E6%9D%8E%20%E5%9B%9B"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"/?#[]@!$'()*,;:", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A"},
        {"100%", "100%25"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {std::string("\0\x7f\xff", 3), "%00%7F%FF"},
        {"\r\n", "%0D%0A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(PercentEncode(c.input), c.encoded);
    }
}

}  // namespace
}  // namespace mj
