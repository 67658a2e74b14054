// Command-line options of the client: every option, and the mistakes that must be refused.
#include "app/options.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

// Hands argument lists to ParseClientOptions and checks the fields of the ClientOptions it
// returns, or the error text when it refuses. The lists hold options only, with no program name in
// front, and an empty list is valid.
TEST(ClientOptionsTest, DefaultsOpenAWindowAt720p) {
    auto o = ParseClientOptions({});
    ASSERT_TRUE(o);
    EXPECT_FALSE(o.value().headless);
    EXPECT_EQ(o.value().width, 1280);
    EXPECT_EQ(o.value().height, 720);
    // A negative count means that no limit was given. It cannot be mistaken for user input, since
    // a negative --frames is refused.
    EXPECT_EQ(o.value().frames, -1);
    EXPECT_LT(o.value().seconds, 0);
    EXPECT_EQ(o.value().startScene, "roomMenu");
}

TEST(ClientOptionsTest, EveryOptionIsRead) {
    // Values may follow as the next argument or after an equals sign, as in --seconds=2.5, and
    // --set may be repeated.
    auto o = ParseClientOptions({"--headless", "--frames", "60", "--seconds=2.5", "--screenshot", "out.png",
                                 "--settings", "s.json", "--data", "d", "--assets", "a", "--font", "f.ttc", "--set",
                                 "server.address=1.2.3.4", "--set", "client.token=", "--width", "1024", "--height",
                                 "768", "--input-script", "in.txt", "--dump-scene", "dump.json", "--scene", "game"});
    ASSERT_TRUE(o) << o.error();
    const ClientOptions& v = o.value();
    EXPECT_TRUE(v.headless);
    EXPECT_EQ(v.frames, 60);
    EXPECT_DOUBLE_EQ(v.seconds, 2.5);
    EXPECT_EQ(v.screenshot, "out.png");
    EXPECT_EQ(v.settingsFile, "s.json");
    EXPECT_EQ(v.dataDir, "d");
    EXPECT_EQ(v.assetsDir, "a");
    EXPECT_EQ(v.fontPath, "f.ttc");
    // Repeated --set entries are collected in order and kept whole. Nothing after the equals sign
    // is accepted, whereas nothing before it is refused.
    EXPECT_EQ(v.sets, (std::vector<std::string>{"server.address=1.2.3.4", "client.token="}));
    EXPECT_EQ(v.width, 1024);
    EXPECT_EQ(v.height, 768);
    EXPECT_EQ(v.inputScript, "in.txt");
    EXPECT_EQ(v.dumpScene, "dump.json");
    EXPECT_EQ(v.startScene, "game");
}

TEST(ClientOptionsTest, MistakesAreRefusedWithTheOptionNamed) {
    // The option at fault must stay first in each row, because the loop looks for that element in
    // the error. The nan row needs a check for finiteness, as number parsers commonly accept that
    // word.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},                 // no value
        {"--frames", "ten"},          // not a number
        {"--frames", "-3"},           // negative
        {"--seconds", "1s"},          // trailing junk
        {"--seconds", "nan"},         // not finite
        {"--width", "20"},            // too small
        {"--height", "99999"},        // too large
        {"--set", "novalue"},         // no '='
        {"--set", "=x"},              // no key
        {"--screenshot", ""},         // empty path
        {"--windowed"},               // unknown
        {"stray"},                    // not an option
    };
    for (const auto& args : bad) {
        auto o = ParseClientOptions(args);
        EXPECT_FALSE(o) << args[0];
        // The expectation above does not end the test, so this guard keeps error() from being read
        // on a success while the remaining rows still run.
        if (!o) {
            EXPECT_NE(o.error().find(args[0]), std::string::npos) << o.error();
        }
    }
}

}  // namespace
}  // namespace mj
