// The replay table laid out through a whole recorded hand, 24 discards and four melds on every seat, at both
// screen shapes: no two rows overlap (melds beside the hands), the side seats' open hands show every face
// whole, the newest-discard marker lies beside its tile and no tile covers the game number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/text.h"
#include "replay/play_back_node.h"
#include "replay/playback_manager.h"
#include "replay/replay_lines.h"
#include "replay/replay_scene.h"
#include "replay/socket_history_queue.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "support/screen_shot.h"
#include "table/tile_pieces.h"

namespace mj::test {
namespace {

// Recorded seat s melds, in this order: a pung, an exposed kong, a concealed kong, a pung it then turns
// into a kong; it is dealt the pairs and triples for them and three single tiles to discard.
constexpr int kMelds[4][4] = {{1, 2, 3, 4}, {10, 11, 12, 13}, {19, 20, 21, 22}, {28, 29, 30, 31}};
constexpr int kSingles[4][3] = {{5, 6, 7}, {14, 15, 16}, {23, 24, 25}, {32, 33, 34}};

std::string Deal(int s) {
    const int* m = kMelds[s];
    std::vector<int> codes = {m[0], m[0], m[1], m[1], m[1], m[2], m[2], m[2], m[3], m[3]};
    for (int c : kSingles[s]) codes.push_back(c);
    std::string bones;
    for (int c : codes) bones += (bones.empty() ? "" : "=") + std::to_string(c);
    return R"({"method":"onShowBones","pos":)" + std::to_string(s) + R"(,"bones":")" + bones + R"("})";
}

std::vector<std::string> PlayedHand() {
    std::vector<std::string> steps = {HeadStep(0, 1)};
    for (int s = 0; s < 4; ++s) steps.push_back(Deal(s));
    // Every seat draws and discards 21 tiles, its hand staying whole, and three more beside its melds: 24.
    for (int i = 0; i < 21; ++i) {
        for (int s = 0; s < 4; ++s) {
            const int code = (i * 4 + s) % 34 + 1;
            steps.push_back(FetchStep(s, code));
            steps.push_back(OutStep(s, code));
        }
    }
    // Seat s claims what the next seat draws and discards.
    auto offered = [&](int s, int code) {
        const int other = (s + 1) % 4;
        steps.push_back(FetchStep(other, code));
        steps.push_back(OutStep(other, code));
    };
    for (int k = 0; k < 4; ++k) {
        for (int s = 0; s < 4; ++s) {
            const int code = kMelds[s][k];
            switch (k) {
                case 0:
                    offered(s, code);
                    steps.push_back(MeldStep(s, 3, code));
                    steps.push_back(OutStep(s, kSingles[s][0]));
                    break;
                case 1:
                    offered(s, code);
                    steps.push_back(MeldStep(s, 2, code));
                    steps.push_back(FetchStep(s, 9));
                    steps.push_back(OutStep(s, kSingles[s][1]));
                    break;
                case 2:
                    steps.push_back(FetchStep(s, code));
                    steps.push_back(MeldStep(s, 4, code, true));
                    steps.push_back(FetchStep(s, 18));
                    steps.push_back(OutStep(s, kSingles[s][2]));
                    break;
                default:
                    offered(s, code);
                    steps.push_back(MeldStep(s, 3, code));
                    steps.push_back(FetchStep(s, code));
                    steps.push_back(MeldStep(s, 5, code, true));
                    break;
            }
        }
    }
    // Beside four melds: the last hand tile and a drawn one.
    for (int s = 0; s < 4; ++s) steps.push_back(FetchStep(s, 27));
    return steps;
}

bool Meet(const Rect& a, const Rect& b) {
    Rect i = Rect::Intersect(a, b);
    return i.width > 0.5f && i.height > 0.5f;
}

struct Shape {
    bool ipad;
    ShotSize size;
    std::string Name() const { return size.Name(); }
};

class ReplayLayout : public ::testing::TestWithParam<Shape> {
protected:
    ReplayLayout() {
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        OnlineGameInfo::uid = 10;  // the viewer at recorded seat 0: recorded seat k shows at display seat k
        queue = SocketHistoryQueue::Get();
    }
    ~ReplayLayout() override {
        if (SocketHistoryQueue::_instance) DestroyImmediate(SocketHistoryQueue::_instance->gameObject());
    }

    // Every tile of the replay's seats shown this frame.
    std::vector<TilePiece> Tiles() const {
        std::vector<TilePiece> out;
        for (const TilePiece& p : TilePieces()) {
            if (p.row.rfind("PlayeMJ_node_", 0) == 0) out.push_back(p);
        }
        return out;
    }

    // The face-up tiles of one hand row never cover more than a tenth of one another.
    void ExpectHandFacesWhole(const std::vector<TilePiece>& tiles) {
        for (std::size_t a = 0; a < tiles.size(); ++a) {
            if (tiles[a].row.find("/hand_root") == std::string::npos) continue;
            const Rect& r = tiles[a].rect;
            float covered = 0;
            for (std::size_t b = 0; b < tiles.size(); ++b) {
                if (b == a || tiles[b].row != tiles[a].row) continue;
                Rect i = Rect::Intersect(r, tiles[b].rect);
                covered += i.width * i.height;
            }
            EXPECT_LE(covered, 0.1f * r.width * r.height) << tiles[a].row << " tile " << a;
        }
    }

    // The marker's arrow lies on no tile's readable part, its own tile's included.
    void ExpectMarkerBesideTheFaces(const std::vector<TilePiece>& tiles) {
        GameObject* marker = manager->disc.get();
        if (!marker || !marker->activeInHierarchy()) return;
        ASSERT_GT(marker->childCount(), 0);
        const Rect arrow = WorldBounds(marker->GetChild(0));
        for (const TilePiece& t : tiles) {
            EXPECT_FALSE(Meet(arrow, ReadablePart(t.rect))) << "the marker covers a face of " << t.row;
        }
    }

    void ExpectGameCodeClear(const std::vector<TilePiece>& tiles) {
        const Rect text = WorldBounds(manager->gameCodeText->gameObject());
        for (const TilePiece& t : tiles) EXPECT_FALSE(Meet(text, t.rect)) << t.row << " covers the game number";
    }

    Harness h;
    SocketHistoryQueue* queue = nullptr;
    PlaybackManager* manager = nullptr;
};

TEST_P(ReplayLayout, EveryStepKeepsMeldsBesideHandsFacesWholeAndTheMarkerBesideItsTile) {
    const Shape& shape = GetParam();
    OffscreenView view(h, shape.size.width, shape.size.height);
    ASSERT_TRUE(view.ok());
    Screen::SetSize(shape.size.width, shape.size.height);
    queue->headInfo = Board({10, 11, 12, 13});
    const std::vector<std::string> steps = PlayedHand();
    ASSERT_TRUE(queue->SaveActions(Detail(steps)));
    const bool ipad = shape.ipad;
    h.engine().scenes().Register("replay", [ipad] { BuildPlaybackScene(ipad); });
    h.engine().scenes().LoadSceneNow("replay");
    h.Frames(1);
    manager = PlaybackManager::_instance;
    ASSERT_NE(manager, nullptr);
    manager->Pause();  // the steps one by one, each laid out before the checks
    const std::size_t discardsDone = 1 + 4 + 21 * 8;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        queue->Execute();
        h.Frames(2);
        SCOPED_TRACE("after " + steps[i]);
        const std::vector<TilePiece> tiles = Tiles();
        ExpectTilesApart(shape.size.width, shape.size.height, i >= 4 ? 52 : 0);
        ExpectHandFacesWhole(tiles);
        ExpectMarkerBesideTheFaces(tiles);
        ExpectGameCodeClear(tiles);
        if (i + 1 == discardsDone) {
            GameObject* marker = manager->disc.get();
            ASSERT_NE(marker, nullptr) << "the marker went with a discard";
            ASSERT_TRUE(marker->activeInHierarchy());
            EXPECT_TRUE(view.Shoot("replay_discards_" + shape.Name() + ".png"));
        }
        if (HasFailure()) break;
    }
    EXPECT_TRUE(queue->messageQueue->Empty());
    EXPECT_EQ(queue->skippedSteps, 0);
    // Four melds on every seat: the pung, then three kongs (three tiles, the place holder, the fourth).
    for (PlayBackNode* seat : manager->Seats()) {
        ASSERT_EQ(seat->pgRoots.size(), 4u);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(seat->pgRoots[k]->childCount(), k == 0 ? 3 : 5) << seat->gameObject()->name();
    }
    EXPECT_TRUE(view.Shoot("replay_melds_" + shape.Name() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReplayLayout,
                         ::testing::Values(Shape{false, {1280, 720}}, Shape{true, {1024, 768}}),
                         [](const auto& info) { return info.param.Name(); });

}  // namespace
}  // namespace mj::test
