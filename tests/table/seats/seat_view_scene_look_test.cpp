// The seat views inside the real table scenes "game" and "game_ipad": a dealt table with melds and
// discards next to the room information, the table buttons and the timer, at 1280x720 and 1024x768.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/table_scene.h"
#include "platform/render/renderer.h"
#include "platform/ui/selectable.h"
#include "support/harness.h"
#include "support/screen_shot.h"
#include "table/seat_fixture.h"

namespace mj::test {
namespace {

// Builds a complete table scene at one of two screen sizes, fills it with a dealt game and checks
// that nothing else the scene draws covers the seats' tiles or plates. The fixture resets the
// shared static state, opens an offscreen view, builds the scene and collects the four seat nodes
// by object name. SeatAndDeal then seats players, plays discards, deals hands and adds melds,
// after which the test compares rectangles from the draw list and saves a picture. The size's name
// labels both the test case and the picture file.
struct SceneSize {
    bool ipad;
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

class SeatSceneLook : public ::testing::TestWithParam<SceneSize> {
protected:
    SeatSceneLook() {
        Settings::ResetToDefaults();
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        TapMajiang_2D::ResetShared();
        // Created in the body so that the static state is reset before the view and the scene
        // exist.
        view.emplace(h, GetParam().width, GetParam().height);
        EXPECT_TRUE(view->ok()) << view->error();
        canvas = BuildTableScene(GetParam().ipad);
        h.Frames(2);
        for (int i = 0; i < 4; ++i) {
            GameObject* s = GameObject::FindInScene("PlayeMJ_node_" + std::to_string(i));
            // A missing node is stored as null, which keeps list index and seat number equal and
            // lets the test report it before use.
            seats.push_back(s ? s->GetComponent<PlayerNode>() : nullptr);
        }
    }
    ~SeatSceneLook() override {
        TableHooks::ResetForTests();
        ConnectionHooks::ResetForTests();
        OnlineGameInfo::ResetForTests();
    }

    void SeatAndDeal() {
        GameObject* plateTemplate = canvas->FindDeep("PlayerUIItem");
        // A failed ASSERT leaves only SeatAndDeal; the calling test carries on.
        ASSERT_NE(plateTemplate, nullptr);
        const char* names[] = {"自己", "下家", "对家", "上家"};
        for (int i = 0; i < 4; ++i) {
            PlayerNode* s = seats[i];
            s->uid = 100 + i;
            s->pos = i;
            s->index = i;
            GameObject* plate = Instantiate(plateTemplate, s->gameObject()->Find("ui_root"));
            plate->SetActive(true);
            plate->SetLocalPosition({0, 0, 0});
            plate->GetComponent<PlayerUIItem>()->SetInfo(names[i], 0, "");
            s->scoreText->SetText(std::to_string(20 * i - 30));
        }
        h.Frames(1);
        OnlineGameInfo::way = 5;
        int code = 1;
        for (int n = 0; n < 16; ++n) {
            for (int i = 0; i < 4; ++i) {
                for (int k = 0; k < 4; ++k) {
                    // Puts away the other seats' big discards before seat i plays, as in a real
                    // turn; after the last round only seat 3's newest tile is still big.
                    if (k != i) seats[k]->outBone->OutToTable();
                }
                // Rounds 7 and 15 play codes 35 to 38, one per seat, so every seat gets two of
                // them and 14 ordinary discards.
                seats[i]->outBone->bone = n % 8 == 7 ? 35 + i : code;
                seats[i]->PlayOutCard();
                // Cycles through 1 to 31, so the ordinary discards stay below the codes 35 and up
                // used above.
                code = code % 31 + 1;
            }
        }
        OnlineGameInfo::zjidx = 0;
        // Fourteen codes, since seat 0 is the dealer; the other three seats get their extra tile
        // from FetchCard(-1) below.
        seats[0]->bones = "1=2=3=5=8=12=14=17=19=22=27=28=30=9";
        for (PlayerNode* s : seats) s->InitHandCard();
        for (int i = 1; i < 4; ++i) seats[i]->fetchCard->FetchCard(-1);
        for (int i = 1; i < 4; ++i) {
            // a pung claimed: three tiles fewer in the hand
            seats[i]->pgCard->ReloginPeng(std::to_string(10 + i));
            // Removal has to be immediate: with a deferred destroy, GetChild(0) would return the
            // same tile three times.
            for (int k = 0; k < 3; ++k) DestroyImmediate(seats[i]->handCardRoot->GetChild(0));
        }
        seats[0]->ShowZhuangIcon();
        h.Advance(1.5);
    }

    void Shoot(const std::string& file) {
        h.Frames(1);
        EXPECT_TRUE(view->Shoot(file)) << file;
    }

    Harness h;
    // Declared after h, so it is destroyed before the harness it draws from.
    std::optional<OffscreenView> view;
    GameObject* canvas = nullptr;
    std::vector<PlayerNode*> seats;
};

TEST_P(SeatSceneLook, DealtTableInTheScene) {
    ASSERT_TRUE(view->ok());
    ASSERT_EQ(seats.size(), 4u);
    for (PlayerNode* s : seats) ASSERT_NE(s, nullptr);
    SeatAndDeal();
    // No tile or plate of a seat lies under a shown button of the scene.
    std::vector<Rect> tiles;
    for (PlayerNode* s : seats) {
        for (Image* image : s->gameObject()->GetComponentsInChildren<Image>()) {
            const std::string& n = image->gameObject()->name();
            // A tile is built from several images; these three names pick the parts that give its
            // visible area.
            if (n == "face" || n == "back" || n == "body") tiles.push_back(WorldBounds(image->gameObject()));
        }
        for (RawImage* image : s->gameObject()->GetComponentsInChildren<RawImage>()) tiles.push_back(WorldBounds(image->gameObject()));
    }
    // Nor under anything else the scene shows: room information, buttons, status lines.
    for (const DrawItem& item : CollectDrawList()) {
        GameObject* o = item.graphic->gameObject();
        // Hidden or almost transparent items cannot cover a tile, so they are left out.
        if (!item.visible || item.color.a < 0.05f) continue;
        bool mine = false;
        for (PlayerNode* s : seats) mine = mine || o == s->gameObject() || o->IsChildOf(s->gameObject());
        const std::string path = o->Path();
        // A find at position 0 is a prefix test. The background lies under everything, and the
        // timer, dice and leftNum objects are exempt along with their children.
        if (mine || path == "Canvas/bg" || path.rfind("Canvas/TableTimer", 0) == 0 || path.rfind("Canvas/dice_", 0) == 0 ||
            path.rfind("Canvas/leftNum", 0) == 0)
            continue;
        Rect r = WorldBounds(o);
        for (const Rect& t : tiles) {
            Rect i = Rect::Intersect(r, t);
            // Both sides must exceed 1, so edges that touch or share a sliver pass: an overlap of
            // 0.5 by 40 is accepted.
            EXPECT_FALSE(i.width > 1 && i.height > 1) << path << " covers a seat view";
        }
    }
    Shoot("seat_views_in_scene_" + GetParam().Name() + ".png");
}

// The flag selects the scene and the numbers the view, so each layout is checked only at its own
// size.
INSTANTIATE_TEST_SUITE_P(Scenes, SeatSceneLook,
                         ::testing::Values(SceneSize{false, 1280, 720}, SceneSize{true, 1024, 768}),
                         [](const auto& info) { return info.param.Name(); });

}  // namespace
}  // namespace mj::test
