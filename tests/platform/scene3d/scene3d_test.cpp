// 3D transforms through the object tree, re-parenting that keeps the world pose, tweens, camera rays and box picking.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/scene3d/box_renderer3d.h"
#include "platform/scene3d/camera3d.h"
#include "platform/scene3d/transform3d.h"
#include "platform/scene3d/tween3d.h"
#include "support/harness.h"

namespace mj::test {
namespace {

// Slack for float rounding through several chained rotations and scales.
constexpr float kEps = 1e-4f;

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Builds an object with a 3D pose. All values are local to the parent, angles are in degrees and
// the scale is the same on each axis.
GameObject* Node(const char* name, GameObject* parent, glm::vec3 at, glm::vec3 euler = {}, float scale = 1) {
    GameObject* o = GameObject::Create(name, parent);
    Transform3D* t = Transform3D::Of(o);
    t->localPosition = at;
    t->SetLocalEuler(euler);
    t->localScale = glm::vec3(scale);
    return o;
}

TEST(Transform3D, EulerAnglesRoundTrip) {
    for (glm::vec3 e : std::vector<glm::vec3>{{0, 0, 0}, {1, 1, 1}, {90, 0, 0}, {0, 90, 0}, {30, 200, 10}, {-36, 0, 0}}) {
        glm::quat q = Transform3D::FromEuler(e);
        glm::quat back = Transform3D::FromEuler(Transform3D::ToEuler(q));
        // Compares rotations and not angles, since different Euler triples can describe the same
        // turn. A quaternion and its negative are also the same rotation, hence the absolute
        // value: 1 means equal.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, kEps) << e.x << " " << e.y << " " << e.z;
    }
    // z first, then x, then y: a point on x turned 90 about z then 90 about y
    glm::vec3 p = Transform3D::FromEuler({0, 90, 90}) * glm::vec3(1, 0, 0);
    ExpectNear(p, {0, 1, 0});
    // Turning 90 about x takes (0,1,0) to (0,0,1), and 90 about y takes that to (1,0,0). With y
    // before x the point would end at (0,0,1), so this fixes the order of those two.
    p = Transform3D::FromEuler({90, 90, 0}) * glm::vec3(0, 1, 0);
    ExpectNear(p, {1, 0, 0});
}

TEST(Transform3D, ComposesThroughAncestorsAndSkipsPlainObjects) {
    Harness h;
    GameObject* root = Node("root", nullptr, {1, 2, 3}, {0, 90, 0}, 2);
    GameObject* plain = GameObject::Create("plain", root);  // a 2D object between: no 3D pose of its own
    plain->SetLocalPosition({500, 500, 0});
    GameObject* leaf = Node("leaf", plain, {1, 0, 0});
    Transform3D* t = leaf->GetComponent<Transform3D>();
    // The 3D parent is the nearest ancestor that has a Transform3D, which is not always the direct
    // parent in the object tree.
    EXPECT_EQ(t->Parent(), root->GetComponent<Transform3D>());
    // (1,0,0) scaled by 2, turned 90 about y -> (0,0,-2), then moved
    ExpectNear(t->position(), {1, 2, 1});
    ExpectNear(t->lossyScale(), {2, 2, 2});
    // Takes a world position. This one is the root's own, so the local position solved from it is
    // zero.
    t->SetPosition({1, 2, 3});
    ExpectNear(t->localPosition, {0, 0, 0});
    // the 2D transform is untouched
    EXPECT_EQ(plain->localPosition(), (Vec3{500, 500, 0}));
}

TEST(Transform3D, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    Harness h;
    GameObject* a = Node("a", nullptr, {0, 1, 0}, {180, 0, 0}, 0.3f);
    GameObject* b = Node("b", nullptr, {4, 0, -2}, {90, 270, 0}, 0.77f);
    GameObject* tile = Node("tile", a, {3, -1, 0}, {1, 1, 1});
    Transform3D* t = tile->GetComponent<Transform3D>();
    // The world pose has to be read before the move, as it is computed from whatever parent the
    // tile has at the time.
    glm::vec3 world = t->position();
    glm::quat rot = t->rotation();
    glm::vec3 scale = t->lossyScale();
    // Keeping the pose means solving new local values against b: the local scale becomes 0.3 /
    // 0.77, about 0.39. Both parents scale evenly, so no shear arises that a plain scale could not
    // hold.
    SetParent3D(tile, b, true);
    EXPECT_EQ(tile->parent(), b);
    ExpectNear(t->position(), world);
    EXPECT_NEAR(std::abs(glm::dot(t->rotation(), rot)), 1.0f, kEps);
    ExpectNear(t->lossyScale(), scale);
    SetParent3D(tile, nullptr, true);
    EXPECT_EQ(tile->parent(), nullptr);
    ExpectNear(t->position(), world);
    // Without a parent, local and world position are the same.
    ExpectNear(t->localPosition, world);
    glm::vec3 local = t->localPosition;
    // With false the local values stay as they are, so the tile jumps in the world along with its
    // new parent.
    SetParent3D(tile, a, false);
    ExpectNear(t->localPosition, local);
}

TEST(Tweens3D, MoveAndTurnOnGameTime) {
    Harness h;
    GameObject* parent = Node("parent", nullptr, {0, 0, 0}, {90, 0, 0});
    GameObject* o = Node("o", parent, {0, 0, 0});
    Transform3D* t = o->GetComponent<Transform3D>();
    Tweens3D::MoveLocal(o, {2, 0, 0}, 1.0f);
    // The delay makes the turn run from 1 s to 2 s, after the move has ended.
    Tweens3D::RotateLocal(o, glm::vec3(0, 90, 0), 1.0f).SetDelay(1.0f);
    h.Advance(0.5);
    EXPECT_NEAR(t->localPosition.x, 1.0f, 0.05f);
    EXPECT_NEAR(std::abs(t->localRotation.w), 1.0f, kEps);  // still waiting for its delay
    // 1.05 s in all. The extra 0.05 s here and below carries the clock past the end of each tween,
    // so final values can be compared tightly.
    h.Advance(0.55);
    ExpectNear(t->localPosition, {2, 0, 0});
    h.Advance(1.0);
    EXPECT_NEAR(t->localEuler().y, 90, 0.01f);
    // MoveY is in world height whatever the parent's turn
    Tweens3D::MoveY(o, 5, 0.5f);
    h.Advance(0.55);
    // The parent is turned 90 about x, so world height lies along the child's local z: reaching y
    // = 5 takes a local z of -5, and changing local y would miss.
    EXPECT_NEAR(t->position().y, 5, kEps);
    EXPECT_NEAR(t->position().x, 2, kEps);
    // Finished tweens have been dropped, so there is nothing left to kill.
    EXPECT_EQ(Tweens::KillAll(o), 0);
}

TEST(Camera3D, RaysPickTheNearestBoxUnderThePoint) {
    Harness h;
    GameObject* cam = Node("camera", nullptr, {0, 0, 10});
    auto* camera = cam->AddComponent<Camera3D>();
    auto box = [](const char* name, glm::vec3 at) {
        GameObject* o = Node(name, nullptr, at);
        o->AddComponent<BoxRenderer3D>()->size = {1, 1, 1};
        return o;
    };
    // The far box is created before the near one, so taking the first box hit in creation order
    // would give the wrong answer.
    GameObject* far = box("far", {0, 0, -5});
    GameObject* near = box("near", {0, 0, 0});
    GameObject* side = box("side", {3, 0, 0});
    h.Frames(1);
    ASSERT_EQ(Camera3D::Main(), camera);
    // the centre of the screen looks down -z: the near box hides the far one
    EXPECT_EQ(PickBox(*camera, {640, 360}, 1280, 720), near);
    auto p = camera->WorldToScreen({3, 0, 0}, 1280, 720);
    ASSERT_TRUE(p.inFront);
    EXPECT_GT(p.screen.x, 640);
    EXPECT_NEAR(p.screen.y, 360, 0.5f);
    // WorldToScreen counts y from the top while the pointer counts from the bottom, hence 720
    // minus y. At the centre both give 360, which would hide a missing flip.
    EXPECT_EQ(PickBox(*camera, {p.screen.x, 720 - p.screen.y}, 1280, 720), side);
    // up on the screen is up in the world (pointer y grows upwards)
    auto up = camera->WorldToScreen({0, 2, 0}, 1280, 720);
    EXPECT_LT(up.screen.y, 360);
    EXPECT_EQ(PickBox(*camera, {100, 700}, 1280, 720), nullptr);
    // No frame runs before the next pick, so inactive boxes must be skipped at the moment of
    // picking.
    near->SetActive(false);
    EXPECT_EQ(PickBox(*camera, {640, 360}, 1280, 720), far);
}

// Each step changes one thing and compares with the digest just before it. No frame runs in
// between, so Digest has to read the current state of the scene on each call.
TEST(Scene3DPass, DigestFollowsEveryChangeThatShows) {
    Harness h;
    GameObject* cam = Node("camera", nullptr, {0, 0, 10});
    cam->AddComponent<Camera3D>();
    GameObject* o = Node("box", nullptr, {0, 0, 0});
    auto* box = o->AddComponent<BoxRenderer3D>();
    box->materials.resize(3);
    h.Frames(1);
    std::uint64_t d0 = Scene3DPass::Digest();
    // Unchanged scene, same digest: it must not contain a clock or a call counter.
    EXPECT_EQ(Scene3DPass::Digest(), d0);
    o->GetComponent<Transform3D>()->localPosition.x = 0.01f;
    std::uint64_t d1 = Scene3DPass::Digest();
    EXPECT_NE(d1, d0);
    // Changes the last of three materials, so a digest that covers just the first one would fail.
    box->materials[2].offset = {0.5f, 0};
    std::uint64_t d2 = Scene3DPass::Digest();
    EXPECT_NE(d2, d1);
    cam->GetComponent<Transform3D>()->SetLocalEuler({-10, 0, 0});
    std::uint64_t d3 = Scene3DPass::Digest();
    EXPECT_NE(d3, d2);
    o->SetActive(false);
    EXPECT_NE(Scene3DPass::Digest(), d3);
}

}  // namespace
}  // namespace mj::test
