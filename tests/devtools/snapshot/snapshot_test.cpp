// The random-table snapshot generator with a fixed seed: tile texts, conservation, label files and pictures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "devtools/snapshot/mahjong_card.h"
#include "devtools/snapshot/mahjong_table_manager.h"
#include "devtools/snapshot/snapshot_view.h"
#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/core/scene_manager.h"
#include "platform/data/texture.h"
#include "support/harness.h"
#include "support/screen_shot.h"
#include "table/controller/game_scene.h"

namespace mj::test {
namespace {

// Checks the generator that lays out random mahjong tables and writes a JSON label and a
// screenshot for each. Cards, the wall and taking tiles from a hand are tested as plain values.
// The fixture then builds the real table scene with a generator seeded with 42 and lets its timer
// run on harness time. The static totalNum counts the finished tables and survives a test, so the
// fixture zeroes it on both sides.
TEST(MahjongCardText, TextsSpritesAndSameness) {
    EXPECT_EQ(MahjongCard(MahjongType::Wan, 5).ToString(), "5w");
    EXPECT_EQ(MahjongCard(MahjongType::Tong, 1).ToString(), "1b");
    EXPECT_EQ(MahjongCard(MahjongType::Tiao, 7).ToString(), "7t");
    EXPECT_EQ(MahjongCard(FengCard::Xi).ToString(), "3f");
    EXPECT_EQ(MahjongCard(JianCard::Bai).ToString(), "3j");
    // The last of the 27 suit sprites, counted from zero: 2 * 9 + 8 = 26.
    EXPECT_EQ(MahjongCard(MahjongType::Tiao, 9).SpriteIndex(), 26);
    EXPECT_EQ(MahjongCard(JianCard::Zhong).TileCode(), 32);  // the live table's 中
    EXPECT_THROW(MahjongCard(MahjongType::Wan, 10), std::invalid_argument);
    EXPECT_TRUE(MahjongCard(FengCard::Nan).IsSameCard(MahjongCard(FengCard::Nan)));
    EXPECT_FALSE(MahjongCard(MahjongType::Wan, 2).IsSameCard(MahjongCard(MahjongType::Tong, 2)));
    // 34 kinds times four copies make 136. A suit takes 9 * 4 = 36 places, so the second suit
    // starts at index 36.
    auto wall = MahjongTableManager::GenerateAllMahjongCards();
    ASSERT_EQ(wall.size(), 136u);
    EXPECT_EQ(wall.front()->ToString(), "1b");
    EXPECT_EQ(wall[36]->ToString(), "1t");
    EXPECT_EQ(wall.back()->ToString(), "3j");
}

TEST(MahjongPlayerTake, OnlyWhenEnoughAreThere) {
    MahjongPlayer p(0);
    for (int n : {3, 5, 3}) p.handCards.push_back(std::make_shared<MahjongCard>(MahjongType::Wan, n));
    // The hand has only two 3s, so asking for three must fail and take nothing, not even the two.
    // Asking for two then succeeds and leaves the 5.
    EXPECT_FALSE(p.TakeSameCardsFromHand(MahjongCard(MahjongType::Wan, 3), 3));
    EXPECT_EQ(p.handCards.size(), 3u);
    auto taken = p.TakeSameCardsFromHand(MahjongCard(MahjongType::Wan, 3), 2);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->size(), 2u);
    EXPECT_EQ(p.handCards.size(), 1u);
}

class Snapshots : public ::testing::Test {
protected:
    Snapshots() : view(h) {
        MahjongTableManager::totalNum = 0;
        // The builder runs when the scene is loaded below, and only then is manager set.
        h.engine().scenes().Register("table", [this] {
            GameObject* canvas = BuildGameScene(false);
            manager = BuildSnapshotGenerator(canvas, TableShape::Wide);
            manager->seed = 42;
        });
        h.engine().scenes().LoadSceneNow("table");
    }
    ~Snapshots() override { MahjongTableManager::totalNum = 0; }
    Harness h;
    // Declared after h because the view is built from it, and members are constructed in
    // declaration order.
    OffscreenView view;
    MahjongTableManager* manager = nullptr;
};

TEST_F(Snapshots, ThreeTablesWithTheirLabelsAndPicturesAndEveryTileAccountedFor) {
    ASSERT_TRUE(view.ok());
    // The first table is due at 2.75 s; a hundredth of a second earlier there must be none.
    h.Advance(2.75 - 0.01);
    EXPECT_EQ(MahjongTableManager::totalNum, 0);
    // Runs on to 2.74 + 1.6 = 4.34 s, just past the third table at 2.75 + 2 * 0.75 = 4.25 s and
    // well short of a fourth at 5 s.
    h.Advance(0.75 * 2 + 0.1);  // a frame each time the timer restarts
    ASSERT_EQ(MahjongTableManager::totalNum, 3);
    h.Frames(1);
    for (int n = 0; n < 3; ++n) {
        auto label = Files::ReadText(Files::Join(Application::persistentDataPath(), "Json/" + std::to_string(n) + ".txt"));
        ASSERT_TRUE(label) << n;
        auto tree = nlohmann::json::parse(label.value());
        ASSERT_EQ(tree.size(), 4u);
        EXPECT_EQ(label.value().substr(0, 9), "[\n  {\n   ");  // indented two spaces a level
        auto picture = Files::ReadBytes(Files::Join(Application::persistentDataPath(), "Screenshots/" + std::to_string(n) + ".png"));
        ASSERT_TRUE(picture) << n;
        auto texture = Texture::Decode(picture.value());
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture.value()->width(), 1280);
        EXPECT_EQ(texture.value()->height(), 720);
    }
    // Conservation: the tiles on the table must add up to the full wall, and the log must confirm
    // it once for each of the three tables.
    EXPECT_EQ(manager->CountedTiles(), 136);
    EXPECT_EQ(h.log().Count("✅ 数据守恒"), 3);
    EXPECT_EQ(h.log().Count("❌ 数据错误"), 0);
    EXPECT_TRUE(view.Shoot("snapshot_table_1280x720.png"));
}

TEST_F(Snapshots, AFailedWriteStopsTheGenerator) {
    // A file where the label folder should be: the label cannot be written.
    ASSERT_TRUE(Files::WriteText(Files::Join(Application::persistentDataPath(), "Json"), "x"));
    // Long enough for four tables, yet the message may appear only once: the first failure ends
    // the timer's work, and the failed table is not counted.
    h.Advance(2.75 + 0.75 * 3);
    EXPECT_TRUE(manager->stopped);
    EXPECT_EQ(MahjongTableManager::totalNum, 0);
    EXPECT_EQ(h.log().Count("snapshots stopped: the label file was not written"), 1);
}

}  // namespace
}  // namespace mj::test
