// Tile faces: the sprite table by code text, its faults, the visible placeholder for a code without a
// face (logged once), and a tile object named and faced by MaJiang_2D.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/resources.h"
#include "support/harness.h"
#include "table/base/ma_jiang_2d.h"
#include "table/base/set_an_gang_image_value.h"
#include "table/base/sprite_resources.h"

namespace mj::test {
namespace {

class SpriteResourcesTest : public ::testing::Test {
protected:
    Harness h;
};

TEST_F(SpriteResourcesTest, TheTableServesTheDrawnFacesAndAPlaceholderLoggedOnce) {
    GameObject* o = GameObject::Create("sprites");
    auto* sprites = o->AddComponent<SpriteResources>();
    sprites->LoadDrawnFaces();
    sprites->Init();
    ASSERT_EQ(SpriteResources::_instance, sprites);
    EXPECT_EQ(sprites->spriteDic.size(), 42u);
    EXPECT_EQ(SpriteResources::FaceOf("17"), Resources::LoadSprite("17"));
    // Cleared so that the count below covers just the lookups of code 43.
    h.log().Clear();
    auto placeholder = SpriteResources::FaceOf("43");
    EXPECT_EQ(placeholder, SpriteResources::PlaceholderFace());
    EXPECT_NE(placeholder, Resources::LoadSprite("tile_blank"));
    // The second lookup of the same code is what proves the single log line: two calls, count
    // still 1.
    SpriteResources::FaceOf("43");
    EXPECT_EQ(h.log().Count("no tile face for code 43"), 1);
    // the placeholder is visibly marked: a red pixel on its face
    const Texture& t = *placeholder->texture;
    // Both loop conditions test `red`, so the scan of the whole face ends at the first match.
    bool red = false;
    for (int y = 0; y < t.height() && !red; ++y)
        for (int x = 0; x < t.width() && !red; ++x) red = t.GetPixel(x, y) == 0xD0302AFFu;
    EXPECT_TRUE(red);
    // Destroyed at once rather than at the end of a frame, so the instance pointer must already be
    // null on the next line.
    DestroyImmediate(o);
    EXPECT_EQ(SpriteResources::_instance, nullptr);
    // without a table in the scene the drawn faces still serve
    EXPECT_EQ(SpriteResources::FaceOf("5"), Resources::LoadSprite("5"));
    // Text that is no number takes the same way out as an unknown code: the placeholder, not a
    // failure.
    EXPECT_EQ(SpriteResources::FaceOf("x"), SpriteResources::PlaceholderFace());
}

TEST_F(SpriteResourcesTest, UnequalListsAndDuplicateNamesAreLogged) {
    GameObject* o = GameObject::Create("sprites");
    auto* sprites = o->AddComponent<SpriteResources>();
    // Two sprites against one name: Init logs the mismatch and leaves the table empty, rather than
    // pairing the entries that do match.
    sprites->spriteList = {Resources::LoadSprite("1"), Resources::LoadSprite("2")};
    sprites->nameList = {"1"};
    sprites->Init();
    EXPECT_TRUE(h.log().Contains("spriteList and  nameList length is different"));
    EXPECT_TRUE(sprites->spriteDic.empty());
    // Init runs again on the same component. The lengths now agree, but index 1 repeats the name
    // "1", so the sprite of tile 2 is dropped and the log gives the index.
    sprites->nameList = {"1", "1"};
    sprites->Init();
    EXPECT_TRUE(h.log().Contains("sprite字典中已经存在1   index:1"));
    EXPECT_EQ(sprites->spriteDic["1"], Resources::LoadSprite("1"));  // the first stays
}

TEST_F(SpriteResourcesTest, ATileIsNamedAndFacedByItsCode) {
    GameObject* tile = GameObject::Create("mj");
    auto* face = GameObject::Create("face", tile)->AddComponent<Image>();
    auto* mj = tile->AddComponent<MaJiang_2D>();
    mj->valueImage = Handle<Image>(face);
    mj->imageLocalScale = 0.5f;
    // An empty code is ignored: the object keeps the name it was created with.
    mj->SetValue("");
    EXPECT_EQ(tile->name(), "mj");
    mj->SetValue("22");
    EXPECT_EQ(tile->name(), "22");
    EXPECT_EQ(face->sprite(), Resources::LoadSprite("22"));
    EXPECT_EQ(face->gameObject()->size(), (Vec2{60, 80}));
    // SetValue takes the scale from imageLocalScale, set to 0.5 above.
    EXPECT_FLOAT_EQ(face->gameObject()->localScale().x, 0.5f);
    mj->SetValue2("23");
    EXPECT_EQ(tile->name(), "23");
    // SetValue2 ends at 0.9 although imageLocalScale is still 0.5, so the two setters are not
    // interchangeable where the size of the face matters.
    EXPECT_FLOAT_EQ(face->gameObject()->localScale().y, 0.9f);

    GameObject* button = GameObject::Create("angang");
    auto* a = GameObject::Create("a", button)->AddComponent<Image>();
    auto* b = GameObject::Create("b", button)->AddComponent<Image>();
    auto* choice = button->AddComponent<SetAnGangImageValue>();
    choice->childern = {Handle<Image>(a), Handle<Image>(b)};
    // One call puts the same face on both listed images; they are reached through the list, which
    // has to be filled first.
    choice->SetChildrenValue("9");
    EXPECT_EQ(a->sprite(), Resources::LoadSprite("9"));
    EXPECT_EQ(b->sprite(), Resources::LoadSprite("9"));
}

}  // namespace
}  // namespace mj::test
