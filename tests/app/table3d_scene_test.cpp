// The "table3d" scene through the scene manager: its buttons work the table, and leaving it leaves nothing 3D behind.
#include <gtest/gtest.h>

#include "app/scenes.h"
#include "devtools/table3d/camera_controller.h"
#include "devtools/table3d/majiang_ani_controller.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/scene3d/box_renderer3d.h"
#include "platform/scene3d/camera3d.h"
#include "platform/scene3d/tap_surface3d.h"
#include "platform/scene3d/transform3d.h"
#include "platform/ui/event_system.h"
#include "support/harness.h"

namespace mj::test {
namespace {

// Loads the scene by name and drives it through its buttons, reading each result from the
// controller and the children of its positions. The taps form one sequence: sort, deal, draw, then
// a second deal and draw, so each step starts from the table the step before left. Loading another
// scene at the end must clear the static instances, the main camera, the current tap surface and
// the list of box renderers.
TEST(Table3DScene, ButtonsWorkTheTableAndLeavingClearsIt) {
    Harness h;
    Screen::SetSize(1024, 768);
    RegisterClientScenes(h.engine().scenes());
    h.engine().scenes().LoadSceneNow("table3d");
    h.Frames(2);
    MajiangAniController* c = MajiangAniController::_instance;
    ASSERT_NE(c, nullptr);
    ASSERT_NE(Camera3D::Main(), nullptr);
    // An ASSERT in a lambda returns only from the lambda: a missing button is reported with its
    // path, and the test goes on with the next tap.
    auto tap = [&](const char* path) {
        GameObject* b = GameObject::FindInScene(path);
        ASSERT_NE(b, nullptr) << path;
        EXPECT_TRUE(EventSystem::Get().TapObject(b)) << path;  // on screen and not covered
        h.Frames(1);
    };
    tap("Canvas/buttons/sortButton");
    EXPECT_EQ(c->majiangList.size(), 136u);
    // 136 tiles over four walls make 34 in each.
    EXPECT_EQ(c->directions[3]->childCount(), 34);
    tap("Canvas/buttons/dealButton");
    h.Advance(5.5);
    EXPECT_EQ(c->playerPositionList[0]->childCount(), 14);
    tap("Canvas/buttons/drawButton");
    EXPECT_EQ(c->playerPositionList[0]->childCount(), 15);
    // dealing again starts from full walls, and the draw after it finds its wall
    tap("Canvas/buttons/dealButton");
    h.Advance(5.5);
    EXPECT_EQ(c->playerPositionList[0]->childCount(), 14);
    // The first seat holds one tile more than the others after a deal: 14 + 3 * 13 = 53 tiles
    // dealt.
    for (int s = 1; s < 4; ++s) EXPECT_EQ(c->playerPositionList[s]->childCount(), 13);
    tap("Canvas/buttons/drawButton");
    EXPECT_EQ(c->playerPositionList[0]->childCount(), 15);
    EXPECT_FALSE(h.log().Contains("no wall to draw from"));
    tap("Canvas/buttons/startCameraButton");
    h.Advance(0.6);
    EXPECT_EQ(c->GetComponent<CameraController>()->mcamera->GetComponent<Transform3D>()->localPosition,
              c->GetComponent<CameraController>()->onGameStartPosition);

    h.engine().scenes().LoadSceneNow("sample");
    h.Frames(2);
    EXPECT_EQ(MajiangAniController::_instance, nullptr);
    EXPECT_EQ(CameraController::_instance, nullptr);
    EXPECT_EQ(Camera3D::Main(), nullptr);
    EXPECT_EQ(TapSurface3D::Current(), nullptr);
    EXPECT_TRUE(BoxRenderer3D::All().empty());
}

}  // namespace
}  // namespace mj::test
