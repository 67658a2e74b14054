// The room panels on screen: every control inside the screen and reachable by a tap at 1280x720 and 1024x768, and their pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lobby/rooms/room_panels_view.h"
#include "platform/core/application.h"
#include "platform/data/resources.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/type_scale.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "support/screen_shot.h"

namespace mj::test {
namespace {

class RoomPanelsLook : public ::testing::Test {
protected:
    RoomPanelsLook() {
        OnlineGameInfo::ResetForTests();
        OnlineGameInfo::agentid = 9;  // the agents' row shows too
        EXPECT_TRUE(view.ok()) << "no off-screen renderer";

        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* felt = GameObject::Create("bg", canvas)->AddComponent<Image>();
        felt->SetSprite(Resources::LoadSprite("ui/felt"));
        felt->gameObject()->SetSize({2000, 1200});
        felt->raycastTarget = false;
        h.Frames(1);
    }
    ~RoomPanelsLook() override { OnlineGameInfo::ResetForTests(); }

    void Resize(const ShotSize& s) { view.Resize(s.width, s.height); }
    void Shoot(const std::string& file) { EXPECT_TRUE(view.Shoot(file)) << file; }

    // Every button and toggle that is shown lies inside the screen, takes a
    // tap at its centre, and is at least 44 px high on the screen.
    void ExpectReachable(GameObject* panel, const ShotSize& s) {
        float scale = std::min(s.width / 1280.0f, s.height / 720.0f);
        std::vector<Selectable*> controls = ControlsUnder(panel);
        ASSERT_FALSE(controls.empty());
        for (Selectable* c : controls) {
            GameObject* o = c->gameObject();
            test::ExpectReachable(o, s);
            EXPECT_GE(WorldBounds(o).height / scale, 44.0f) << o->Path() << " at 720p";
        }
    }

    // Draws the built `panel`, checks its texts, then its controls at every shot size,
    // shooting `shot`_<size>.png at each when `shot` is given.
    void CheckAtEverySize(GameObject* panel, const std::string& shot) {
        h.Frames(1);
        ExpectReadableTexts(panel);
        for (const ShotSize& s : kShotSizes) {
            SCOPED_TRACE(s.Name());
            Resize(s);
            ExpectReachable(panel, s);
            if (!shot.empty()) Shoot(shot + "_" + s.Name() + ".png");
        }
    }

    // No shown text is smaller than 14 px at 720p, and none runs out of the window.
    void ExpectReadableTexts(GameObject* panel) {
        GameObject* window = panel->Find("window");
        ASSERT_NE(window, nullptr);
        Rect frame = WorldBounds(window);
        for (Text* t : panel->GetComponentsInChildren<Text>()) {
            EXPECT_GE(t->fontSize(), 14) << t->gameObject()->Path();
            if (t->text().empty()) continue;
            Rect r = WorldBounds(t->gameObject());
            EXPECT_GE(r.x, frame.x - 1) << t->gameObject()->Path();
            EXPECT_LE(r.xMax(), frame.xMax() + 1) << t->gameObject()->Path();
        }
    }

    Harness h;
    OffscreenView view{h, kShotSizes[0].width, kShotSizes[0].height};
    GameObject* canvas = nullptr;
};

TEST_F(RoomPanelsLook, CreateRoomPanel) {
    ASSERT_TRUE(view.ok());
    GameObject* panel = BuildCreateRoomPanel(canvas);
    CheckAtEverySize(panel, "create_room");
    // fewer players: the pay options count hands
    panel->Find("window/maxUsers/threePlayerToggle")->GetComponent<Toggle>()->SetIsOn(true);
    Shoot("create_room_three_players_" + kShotSizes[1].Name() + ".png");
    // the AA room: the pay options it does not play are greyed
    panel->Find("window/roomways/roomway4")->GetComponent<Toggle>()->SetIsOn(true);
    h.Frames(1);
    Shoot("create_room_aa_" + kShotSizes[1].Name() + ".png");
}

TEST_F(RoomPanelsLook, JoinRoomPanel) {
    ASSERT_TRUE(view.ok());
    GameObject* panel = BuildJoinRoomPanel(canvas);
    CheckAtEverySize(panel, "");
    for (const char* key : {"btn2", "btn0"}) {
        ASSERT_TRUE(EventSystem::Get().TapObject(panel->FindDeep(key)));
        h.Frames(1);
    }
    for (const ShotSize& s : kShotSizes) {
        Resize(s);
        Shoot("join_room_" + s.Name() + ".png");
    }
}

}  // namespace
}  // namespace mj::test
