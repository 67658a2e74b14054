// Tweens and frame animations stepped frame by frame on game time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/animator.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/tween.h"
#include "support/harness.h"

namespace mj {
namespace {

using test::Harness;

// Steps tweens and sprite animations with Harness::Frames and compares values at chosen frames.
// Sixty frames make one second, so each expected number follows from frames run against duration.
// A tween is created by a Tweens call, advances as frames run, writes its value to the object and
// then runs its completion callback; KillAll or the object's destruction ends it early. The
// animator tests use the two helpers Frames and Shown to build numbered sprites and read back the
// name of the one on display. Each test has its own Harness, and so starts without leftover
// tweens.
TEST(TweenTest, MoveIsAtTheMidpointAfterHalfItsTimeAndCompletesOnceAtTheEnd) {
    Harness h;
    GameObject* o = GameObject::Create("shadow");
    o->SetPosition({100, 100, 0});
    int completed = 0;
    Tween t = Tweens::Move(o, {300, 500, 0}, 1.0f).OnComplete([&] { ++completed; });
    h.Frames(30);
    // Half of 100 to 300 is 200, and half of 100 to 500 is 300. The midpoint fits a linear curve
    // as well as a symmetric ease.
    EXPECT_NEAR(o->position().x, 200, 0.01);
    EXPECT_NEAR(o->position().y, 300, 0.01);
    EXPECT_TRUE(t.IsPlaying());
    // Frame 59 is one short of the full second, so the callback must not have run yet; the next
    // frame brings it.
    h.Frames(29);
    EXPECT_EQ(completed, 0);
    h.Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o->position(), (Vec3{300, 500, 0}));
    EXPECT_FALSE(t.IsActive());
    // Extra frames show that a finished tween neither fires again nor stays in the active list.
    h.Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(TweenTest, KillAllStopsTheTweenWhereItIs) {
    struct Case {
        bool complete;
        float x;
        int completions;
    };
    // Without complete the object stays at 50, halfway to 100, and the callback is skipped. With
    // it the object jumps to 100 and the callback runs once.
    const Case cases[] = {{false, 50, 0}, {true, 100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete);
        Harness h;
        GameObject* o = GameObject::Create("tile");
        int completed = 0;
        Tweens::MoveLocalX(o, 100, 1.0f).OnComplete([&] { ++completed; });
        Tweens::Scale(o, 2.0f, 1.0f);
        h.Frames(30);
        EXPECT_TRUE(Tweens::IsTweening(o));
        // The return value counts the tweens ended: the move and the scale.
        EXPECT_EQ(Tweens::KillAll(o, c.complete), 2);
        // A full further second, so a tween that was still alive would move x away from its
        // expected value.
        h.Frames(60);
        EXPECT_NEAR(o->localPosition().x, c.x, 0.01);
        EXPECT_EQ(completed, c.completions);
        EXPECT_FALSE(Tweens::IsTweening(o));
    }
}

TEST(TweenTest, KillAllLeavesOtherObjectsRunning) {
    Harness h;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Tweens::MoveLocalY(a, 20, 0.2f);
    Tweens::MoveLocalY(b, 20, 0.2f);
    h.Frames(6);
    Tweens::KillAll(a);
    h.Frames(6);
    // Stopped after 6 of 12 frames, a keeps the halfway value 10, while b goes on to 20.
    EXPECT_NEAR(a->localPosition().y, 10, 0.01);
    EXPECT_EQ(b->localPosition().y, 20);
}

TEST(TweenTest, OneAxisMoveLeavesTheOtherAxesToOthers) {
    Harness h;
    GameObject* o = GameObject::Create("tile");
    o->SetLocalPosition({10, 4, 1});
    Tweens::MoveLocalY(o, 20, 0.2f);
    h.Frames(6);
    // Only x is changed; y is written back as the tween left it. A tween that wrote the whole
    // vector would put x back to 10 on the next frame.
    o->SetLocalPosition({77, o->localPosition().y, 1});  // a layout moves it sideways
    h.Frames(6);
    EXPECT_EQ(o->localPosition(), (Vec3{77, 20, 1}));
}

TEST(TweenTest, DelayHoldsTheStartAndTheStartValueIsTakenWhenItEnds) {
    Harness h;
    GameObject* o = GameObject::Create("panel");
    Tween t = Tweens::MoveLocalX(o, 100, 0.5f).SetDelay(0.5f);
    // The delay of 0.5 s is 30 frames, so here it is half over and the tween has not touched x.
    h.Frames(15);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(o->localPosition().x, 0);
    o->SetLocalPosition({50, 0, 0});
    h.Frames(15);  // the delay ends here: starts from 50
    h.Frames(15);
    // Halfway from 50 to 100 is 75. Had the start value been taken at creation, when x was 0, this
    // would be 50.
    EXPECT_NEAR(o->localPosition().x, 75, 0.01);
    h.Frames(15);
    EXPECT_EQ(o->localPosition().x, 100);
}

TEST(TweenTest, TweensOfDestroyedObjectsEndSilently) {
    Harness h;
    GameObject* o = GameObject::Create("tile");
    auto* image = o->AddComponent<Image>();
    int completed = 0;
    Tweens::Move(o, {100, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
    // One tween targets the object and the other a component on it; destroying the object has to
    // end both.
    Tweens::Fade(image, 0, 0.5f).OnComplete([&] { ++completed; });
    h.Frames(10);
    Destroy(o);
    // Both tweens would have finished by now, so a count of 0 means the callbacks were dropped and
    // not just late.
    h.Frames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(TweenTest, FadesDriveGraphicAndGroupAlpha) {
    Harness h;
    GameObject* panel = GameObject::Create("panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    GameObject* child = GameObject::Create("child", panel);
    auto* image = child->AddComponent<Image>();
    Tweens::Fade(group, 0, 1.0f);
    Tweens::Fade(image, 0.5f, 0.5f);
    h.Frames(30);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3);
    EXPECT_NEAR(image->color().a, 0.5f, 1e-3);
    // The group's 0.5 times the image's own 0.5 gives 0.25. The fade changes only the image's own
    // colour, and the group is multiplied in when the effective colour is read.
    EXPECT_NEAR(image->EffectiveColor().a, 0.25f, 1e-3);
    h.Frames(30);
    EXPECT_EQ(group->alpha, 0);
}

TEST(TweenTest, ScalePopsAPanelInAndZeroDurationCompletesNextFrame) {
    Harness h;
    GameObject* panel = GameObject::Create("panel");
    panel->SetLocalScale(0.0f);
    Tweens::Scale(panel, 1.0f, 0.2f);
    h.Frames(6);
    EXPECT_NEAR(panel->localScale().x, 0.5f, 1e-3);
    h.Frames(6);
    EXPECT_EQ(panel->localScale(), (Vec3{1, 1, 1}));

    int completed = 0;
    // Even with no duration nothing completes inside the call, which leaves time for OnComplete to
    // be attached to the returned tween.
    Tweens::MoveLocal(panel, {5, 5, 0}, 0).OnComplete([&] { ++completed; });
    EXPECT_EQ(completed, 0);
    h.Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(panel->localPosition(), (Vec3{5, 5, 0}));
}

TEST(TweenTest, ACompletionMayStartTheNextTween) {
    Harness h;
    GameObject* o = GameObject::Create("notice");
    int passes = 0;
    // The lambda refers to itself, so it is held in a std::function captured by reference; that
    // variable has to live until the last pass has run.
    std::function<void()> pass = [&] {
        ++passes;
        o->SetLocalPosition({10, 0, 0});
        // The third pass starts nothing, which ends the chain.
        if (passes < 3) Tweens::MoveLocalX(o, -90, 0.5f).OnComplete(pass);
    };
    Tweens::MoveLocalX(o, -90, 0.5f).OnComplete(pass);
    // Three moves of 30 frames need 90; the rest is slack.
    h.Frames(100);
    EXPECT_EQ(passes, 3);
}

// ---- animator ----

std::vector<std::shared_ptr<Sprite>> Frames(const std::string& prefix, int n) {
    // Names carry the index, so prefix "d" with n = 3 gives d0, d1 and d2.
    std::vector<std::shared_ptr<Sprite>> out;
    for (int i = 0; i < n; ++i) {
        auto s = std::make_shared<Sprite>();
        s->name = prefix + std::to_string(i);
        out.push_back(s);
    }
    return out;
}

// An image without a sprite yields a readable text, so a failed comparison prints it and no null
// is dereferenced.
std::string Shown(Image* image) { return image->sprite() ? image->sprite()->name : "(none)"; }

TEST(AnimatorTest, FramesChangeAtTheFrameTimeAndAOnceStateKeepsItsLastFrame) {
    Harness h;
    GameObject* o = GameObject::Create("dice");
    auto* image = o->AddComponent<Image>();
    auto* animator = o->AddComponent<Animator>();
    animator->AddState("3", Frames("d", 3), 0.05f, false);
    std::vector<std::string> finished;
    animator->onFinished.AddListener([&](std::string s) { finished.push_back(s); });
    animator->Play("3");
    // Play shows the first sprite at once, before a frame has run.
    EXPECT_EQ(Shown(image), "d0");
    EXPECT_EQ(animator->currentState(), "3");
    h.Frames(2);
    EXPECT_EQ(Shown(image), "d0");
    h.Frames(1);  // 0.05 s
    EXPECT_EQ(Shown(image), "d1");
    h.Frames(3);
    EXPECT_EQ(Shown(image), "d2");
    // The last sprite is on display, but the state is finished only once that sprite has had its
    // full 0.05 s, at frame 9.
    EXPECT_TRUE(finished.empty());
    h.Frames(3);  // 0.15 s: the last frame has had its time
    EXPECT_EQ(finished, (std::vector<std::string>{"3"}));
    EXPECT_TRUE(animator->finished());
    h.Frames(30);
    EXPECT_EQ(Shown(image), "d2");
    EXPECT_EQ(finished.size(), 1u);
}

TEST(AnimatorTest, LoopingStateWrapsAndPlayRestartsIt) {
    Harness h;
    GameObject* o = GameObject::Create("emoji");
    auto* image = o->AddComponent<Image>();
    auto* animator = o->AddComponent<Animator>();
    animator->AddState("/e1", Frames("e", 2), 0.1f, true);
    animator->Play("/e1");
    h.Frames(12);  // 0.2 s
    // Two sprites of 0.1 s make a 12-frame cycle, so the animation is back at its first sprite.
    EXPECT_EQ(Shown(image), "e0");
    h.Frames(6);
    EXPECT_EQ(Shown(image), "e1");
    // Playing the state that is already running starts it over and does not ignore the call.
    animator->Play("/e1");
    EXPECT_EQ(Shown(image), "e0");
    EXPECT_FALSE(animator->finished());
}

TEST(AnimatorTest, UnknownStateIsLoggedAndChangesNothing) {
    Harness h;
    GameObject* o = GameObject::Create("emoji");
    auto* image = o->AddComponent<Image>();
    auto* animator = o->AddComponent<Animator>();
    animator->AddState("a", Frames("a", 1));
    animator->Play("a");
    // The failed call must leave the running state and its sprite alone; the log entry names the
    // missing state.
    animator->Play("nosuch");
    EXPECT_EQ(animator->currentState(), "a");
    EXPECT_EQ(Shown(image), "a0");
    EXPECT_TRUE(h.log().Contains("nosuch"));
}

}  // namespace
}  // namespace mj
