// Lobby widgets that read downloaded bundles or act on timers: tutorial pages and hot pictures from the bundle folder and their cache, tab groups, timed sequences, the fill animation and the 16:9 region.
#include <gtest/gtest.h>

#include <zip.h>

#include <string>
#include <vector>

#include "connection/startup/bundle_update.h"
#include "lobby/account/activity_pictures.h"
#include "lobby/widgets/lobby_toast.h"
#include "lobby/widgets/lobby_widgets.h"
#include "platform/core/files.h"
#include "platform/data/texture.h"
#include "platform/ui/ui_builder.h"
#include "shared/const_info.h"
#include "support/harness.h"

namespace mj::test {
namespace {

// A bundle file holding one picture `asset` of 4x4 pixels.
void WriteBundle(const std::string& bundle, const std::string& asset) {
    // The 4x4 size marks a picture as coming from a bundle: the scene sprite in the tutorial test
    // is 2x2, so the width alone tells them apart.
    Texture t(4, 4);
    t.Fill(0x00FF00FF);
    Bytes png = t.EncodeToPNG().value();
    // ZIP_CREATE makes the archive file but not its folder, so the folder has to exist before
    // zip_open.
    ASSERT_TRUE(Files::MakeDirectories(PathHelper::AppHotfixResPath()));
    std::string path = PathHelper::AppHotfixResPath() + bundle + ".hotpack";
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // The last argument 0 leaves `png` owned by this function: libzip neither copies nor frees it.
    // The bytes are read when zip_close writes the archive, so `png` has to outlive that call.
    zip_source_t* src = zip_source_buffer(z, png.data(), png.size(), 0);
    ASSERT_GE(zip_file_add(z, asset.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    ASSERT_EQ(zip_close(z), 0);
}

// The bundle cache `dictAB` is static and outlives a single test. Clearing it before and after
// each test keeps a picture cached by one test from satisfying a lookup in another.
class Widgets : public ::testing::Test {
protected:
    Widgets() { ConstInfo::dictAB.ClearForTests(); }
    ~Widgets() override { ConstInfo::dictAB.ClearForTests(); }
    Harness h;
};

TEST_F(Widgets, TutorialPagesFromBundlesAndTheCache) {
    WriteBundle("page2", "page2.jpg");
    WriteBundle("pageten", "pageten.jpg");
    auto scene = Sprite::FromTexture("scene", std::make_shared<Texture>(2, 2));
    // Builds a fresh panel with the scene's sprite on every page. The pages are replaced during
    // the frame that follows, so `sprites` has to be filled before h.Frames(1).
    auto make = [&] {
        GameObject* o = GameObject::Create("tutorial");
        auto* tut = o->AddComponent<TUTimageSwitch>();
        tut->sprites.fill(scene);
        tut->tutImage = Handle<Image>(ui::Picture("tutImage", o, {0, 0}, {10, 10}, scene, Image::Type::Simple, false));
        h.Frames(1);
        return tut;
    };
    TUTimageSwitch* first = make();
    // Index i holds page i + 1: "page2" lands in sprites[1], and the tenth page, whose bundle name
    // is spelled out as "pageten", lands in sprites[9].
    EXPECT_EQ(first->sprites[0], scene);  // no bundle: the scene's page
    ASSERT_NE(first->sprites[1], scene);
    EXPECT_EQ(first->sprites[1]->w(), 4);
    EXPECT_NE(first->sprites[9], scene);
    EXPECT_TRUE(ConstInfo::dictAB.Contains("page2"));
    // A page without a bundle leaves no entry in the cache.
    EXPECT_FALSE(ConstInfo::dictAB.Contains("page1"));

    // The files go; the next panel takes the pages found before from the cache.
    ASSERT_TRUE(Files::Remove(PathHelper::AppHotfixResPath() + "page2.hotpack"));
    TUTimageSwitch* second = make();
    // With the file removed, the same sprite pointer can only have come from the cache.
    EXPECT_EQ(second->sprites[1], first->sprites[1]);
    EXPECT_EQ(second->sprites[0], scene);
}

TEST_F(Widgets, HotPictureIsCachedAcrossScenes) {
    WriteBundle("hot1", "hot1.png");
    // Each call stands for a new scene: a new object with an empty image, loaded during the one
    // frame that runs here.
    auto place = [&] {
        GameObject* o = GameObject::Create("hot");
        auto* img = ui::Picture("bg", o, {0, 0}, {10, 10}, nullptr, Image::Type::Simple, false);
        auto* hot = o->AddComponent<LoadHotImg>();
        hot->imgname = "hot1";
        hot->bgImg = Handle<Image>(img);
        h.Frames(1);
        return img;
    };
    Image* a = place();
    ASSERT_NE(a->sprite(), nullptr);
    EXPECT_TRUE(h.log().Contains("LoadHotImg exist"));
    ASSERT_TRUE(Files::Remove(PathHelper::AppHotfixResPath() + "hot1.hotpack"));
    // The first load has already written its lines, so the log is emptied to let the check below
    // see the second load alone.
    h.log().Clear();
    Image* b = place();
    EXPECT_EQ(b->sprite(), a->sprite());
    EXPECT_FALSE(h.log().Contains("LoadHotImg:"));  // the file was not looked for

    // A name with no bundle leaves the scene's picture.
    GameObject* o = GameObject::Create("missing");
    auto* img = ui::Picture("bg", o, {0, 0}, {10, 10}, nullptr, Image::Type::Simple, false);
    auto* hot = o->AddComponent<LoadHotImg>();
    hot->imgname = "nothere";
    hot->bgImg = Handle<Image>(img);
    h.Frames(1);
    EXPECT_EQ(img->sprite(), nullptr);
}

// All the widgets hang on one root and share the harness clock. The tab group is driven by direct
// calls; the others are checked after 0.25, 0.55, 0.85 and 1.15 s of advanced time.
TEST_F(Widgets, TabsTimedSequenceFillAndAutoHide) {
    GameObject* root = GameObject::Create("root");
    Toggle* refer = ui::Make("refer", root, {0, 0}, {10, 10})->AddComponent<Toggle>();
    GameObject* local = ui::Make("local", root, {0, 0}, {10, 10});
    // This toggle sits on the group object itself, and selecting the group is expected to switch
    // it on.
    Toggle* localFirst = local->AddComponent<Toggle>();
    GameObject* sports = ui::Make("sports", root, {0, 0}, {10, 10});
    Toggle* sportsFirst = sports->AddComponent<Toggle>();
    auto* area = root->AddComponent<SwitchAreaToggle>();
    area->referToggle = Handle<Toggle>(refer);
    area->localGame = {Handle<GameObject>(local)};
    area->sportsGame = {Handle<GameObject>(sports)};

    GameObject* shown = ui::Make("shown", root, {0, 0}, {10, 10});
    GameObject* hidden = ui::Make("hidden", root, {0, 0}, {10, 10});
    // Both objects start in the state opposite to the one the sequence should leave them in, so
    // each check sees a real change.
    shown->SetActive(false);
    auto* seq = root->AddComponent<AnimationSequence>();
    seq->activeObjs = {Handle<GameObject>(shown)};
    seq->activeDelayTimes = {0.5f};
    seq->inactiveObjs = {Handle<GameObject>(hidden)};
    seq->inactiveDelayTimes = {0.2f};

    Image* fill = ui::Picture("fill", root, {0, 0}, {10, 10}, nullptr, Image::Type::Filled, false);
    fill->SetFillAmount(0);
    fill->gameObject()->AddComponent<ResultFillAni>();
    GameObject* flash = ui::Make("flash", root, {0, 0}, {10, 10});
    flash->AddComponent<AutoHide>();
    h.Frames(1);

    // Setting the toggle without notifying runs no listeners, which leaves the explicit
    // SelectToggle call as the one thing that switches the groups.
    refer->SetIsOnWithoutNotify(true);
    area->SelectToggle();
    EXPECT_TRUE(local->activeSelf());
    EXPECT_FALSE(sports->activeSelf());
    EXPECT_TRUE(localFirst->isOn());
    refer->SetIsOnWithoutNotify(false);
    area->SelectToggle();
    EXPECT_FALSE(local->activeSelf());
    EXPECT_TRUE(sports->activeSelf());
    EXPECT_TRUE(sportsFirst->isOn());

    // 0.25 s lies between the two delays: the object due at 0.2 s is already hidden, the one due
    // at 0.5 s is not yet shown.
    h.Advance(0.25);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    // Now 0.55 s in total: past the 0.5 s delay, with the fill at half. By 0.85 s it is full, and
    // by 1.15 s the flash object has gone.
    h.Advance(0.3);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
    EXPECT_TRUE(flash->activeSelf());
    h.Advance(0.3);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    h.Advance(0.3);
    EXPECT_FALSE(flash->activeSelf());
}

TEST(ScreenRatio, RegionOfA16By9Picture) {
    struct Case {
        int w, h;
        float x, width, height;
    };
    // Screens of 16:9 or wider give 0, 1, 1. The narrower 1024x768 gives pixels instead: the
    // height stays 768, the width is 768 * 16 / 9 = 1365.33, and x is (1024 - 1365.33) / 2 =
    // -170.67, so the picture overhangs both sides equally.
    const Case cases[] = {{1280, 720, 0, 1, 1}, {2400, 1080, 0, 1, 1}, {1024, 768, (1024 - 1365.3334f) / 2, 1365.3334f, 768}};
    for (const Case& c : cases) {
        auto v = ScreenRatioAdapter::For(c.w, c.h);
        EXPECT_NEAR(v.x, c.x, 0.01) << c.w;
        EXPECT_NEAR(v.width, c.width, 0.01) << c.w;
        EXPECT_NEAR(v.height, c.height, 0.01) << c.w;
    }
}

}  // namespace
}  // namespace mj::test
