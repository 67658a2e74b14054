// The tiles-left line of the live table: its words stand only with a count, from the deal on.
#include <gtest/gtest.h>

#include "platform/ui/text.h"
#include "table/result_fixture.h"

namespace mj::test {
namespace {

class WallCount : public QuietTable, public ::testing::WithParamInterface<bool> {
protected:
    WallCount() : QuietTable(GetParam()) {}

    // What the line shows, word by word, of the words that are drawn.
    std::string Shown() {
        std::string out;
        for (const char* name : {"leftCaption", "leftNumText", "leftUnit"}) {
            GameObject* o = Object("leftNum")->Find(name);
            EXPECT_NE(o, nullptr) << name;
            if (!o || !o->activeInHierarchy()) continue;
            const std::string text = o->GetComponent<Text>()->text();
            if (!text.empty()) out += (out.empty() ? "" : " ") + text;
        }
        return out;
    }
};

TEST_P(WallCount, TheWordsStandOnlyWithACount) {
    h.Frames(1);
    EXPECT_EQ(Shown(), "");
    Send(std::vector<std::string>{kJoin, kJoin3, kJoin4});
    h.Frames(1);
    EXPECT_EQ(Shown(), "") << "seated, before the deal";
    Send(std::vector<std::string>{kStartProcess, kStartGame});
    h.Frames(1);
    EXPECT_EQ(Shown(), "剩余 83 张");
}

INSTANTIATE_TEST_SUITE_P(Shapes, WallCount, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "s1024_768" : "s1280_720"; });

}  // namespace
}  // namespace mj::test
