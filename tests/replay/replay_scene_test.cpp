// The replay scenes at both screen shapes: every step control on screen, and a line saying so while no replay is loaded.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "replay/replay_scene.h"
#include "replay/socket_history_queue.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "support/screen_shot.h"

namespace mj::test {
namespace {

class ReplayScene : public ::testing::Test {
protected:
    // The harness member is already constructed when this body runs, and the shared statics are
    // reset before the queue is fetched, so no test starts with settings left by another.
    ReplayScene() {
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        queue = SocketHistoryQueue::Get();
    }
    // This body runs before the members are destroyed, so the queue's object goes while the
    // harness still exists. The check covers a queue that is already gone.
    ~ReplayScene() override {
        if (SocketHistoryQueue::_instance) DestroyImmediate(SocketHistoryQueue::_instance->gameObject());
    }
    void Open(bool ipad, const ShotSize& s) {
        Screen::SetSize(s.width, s.height);
        // The flag is captured by value because the registered builder outlives this call. Tests
        // call Open repeatedly, registering the same name with the other shape.
        h.engine().scenes().Register("replay", [ipad] { BuildPlaybackScene(ipad); });
        h.engine().scenes().LoadSceneNow("replay");
        h.Frames(2);
    }
    // False means either missing or inactive, also through an inactive parent. A misspelt name
    // would therefore pass an EXPECT_FALSE on its own.
    static bool Shown(const char* name) {
        GameObject* o = GameObject::FindInScene(name);
        return o && o->activeInHierarchy();
    }

    Harness h;
    SocketHistoryQueue* queue = nullptr;
};

TEST_F(ReplayScene, EveryStepControlStaysOnScreenAtBothSizes) {
    for (bool ipad : {false, true}) {
        for (const ShotSize& s : kShotSizes) {
            SCOPED_TRACE(std::string(ipad ? "playback_ipad " : "playback ") + s.Name());
            OffscreenView view(h, s.width, s.height);
            ASSERT_TRUE(view.ok());
            Open(ipad, s);
            for (const char* name : {"pauseBtn", "resumeBtn", "fastBtn", "normalBtn", "closeBtn"}) {
                GameObject* b = GameObject::FindInScene(name);
                ASSERT_NE(b, nullptr) << name;
                // Adds the button's name to the scene and size already traced, so a failure inside
                // ExpectReachable tells which control it concerns.
                SCOPED_TRACE(name);
                ExpectReachable(b, s);
            }
            EXPECT_TRUE(view.Shoot(std::string(ipad ? "playback_ipad_empty_" : "playback_empty_") + s.Name() + ".png"));
        }
    }
}

TEST_F(ReplayScene, WithoutAReplayItSaysNoneIsLoadedInsteadOfBareRoomTexts) {
    for (bool ipad : {false, true}) {
        SCOPED_TRACE(ipad ? "4:3" : "16:9");
        // The queue outlives the scene load, so the board stored at the end of the first pass
        // would otherwise still count as a loaded replay in the second.
        queue->headInfo.clear();
        // Relies on the order of kShotSizes: entry 0 is the wide shape, entry 1 the 4:3 one.
        Open(ipad, kShotSizes[ipad ? 1 : 0]);
        ASSERT_TRUE(Shown("noReplay"));
        GameObject* title = GameObject::FindInScene("noReplayTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetComponent<Text>()->text(), "没有载入回放");
        for (const char* bare : {"roomInfo", "leftNum", "gameCodeText"}) EXPECT_FALSE(Shown(bare)) << bare;

        // a stored board brings the room texts back and takes the line away
        queue->SaveHead(R"([{"id":0,"uid":11,"room":"1_5","gameno":"777","dir":0,"lin":1,"own":0,"score":0,"mouthscore":"","nickname":"p0","head":""}])");
        h.Frames(1);
        EXPECT_FALSE(Shown("noReplay"));
        // Seeing the same three names shown here also proves that the earlier hidden checks did
        // not pass merely because an object was missing.
        for (const char* text : {"roomInfo", "leftNum", "gameCodeText"}) EXPECT_TRUE(Shown(text)) << text;
    }
}

TEST_F(ReplayScene, ACopyOfTheOverlayTemplateSwitchesItsOwnNoticeAndTexts) {
    // The live table shows a copy of its inactive replay canvas; the copy's line and texts are its own.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* original = BuildReplayOverlayTemplate(canvas, TableShape::Wide);
    // With no parent the copy does not depend on the canvas, but it still has to be switched on,
    // as the template is inactive.
    GameObject* copy = Instantiate(original, nullptr);
    copy->SetActive(true);
    h.Frames(1);
    // Searched from the copy's root, since the template holds objects with the same names.
    GameObject* none = copy->FindDeep("noReplay");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->activeInHierarchy());
    EXPECT_FALSE(copy->FindDeep("roomInfo")->activeSelf());
    // Reads the object's own flag, because the inactive template would make activeInHierarchy
    // false in any case. A copy still pointing at the template's texts would have turned this one
    // off.
    EXPECT_TRUE(original->FindDeep("roomInfo")->activeSelf());
    // A board without rows is enough to count as loaded: the notice goes and the texts return.
    queue->SaveHead("[]");
    h.Frames(1);
    EXPECT_FALSE(none->activeSelf());
    EXPECT_TRUE(copy->FindDeep("roomInfo")->activeSelf());
}

}  // namespace
}  // namespace mj::test
