// Name plates: names, the buy-mouth line, badges, the across seat's plate element, and head pictures over loopback HTTP.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/tile_faces.h"
#include "support/http_server.h"
#include "table/seat_fixture.h"

namespace mj::test {
namespace {

// Checks what a player's plate shows after its setters run: the buy-mouth text, the name, the
// badges and the head picture. SetInfo is the main path: it takes a name and a picture address,
// falls back to an avatar made from the name, and swaps in the picture once the download arrives.
// Downloads run against a local HTTP server, so those cases wait with Await instead of stepping a
// fixed number of frames.
class PlateTest : public SeatTable {};

TEST_F(PlateTest, BuyMouthLines) {
    struct Case {
        const char* info;
        const char* line;
    };
    // Each "index=count" entry with a count above zero adds its label, "X", the count and two
    // spaces, so 0=1 gives "幺鸡X1  " and 9=2 gives "占庄X2  ". In the third case the empty, keyless,
    // valueless, out-of-range and non-numeric entries are skipped, and 7=1=9 is read as 7=1 with
    // the rest ignored.
    const Case cases[] = {
        {"0=1;1=0;2=0;3=0;4=0;5=0;6=0;7=0;8=0;9=2", "幺鸡X1  占庄X2  "},
        {"0=0;1=0;2=0;3=0;4=0;5=0;6=0;7=0;8=0;9=0", ""},
        {"3=2;;=4;5;12=1;-1=3;x=1;7=1=9", "断幺X2  八只X1  "},
        {"", ""},
    };
    PlayerUIItem* plate = Seat(0, 100, "自己");
    h.Frames(1);
    for (const Case& c : cases) {
        plate->MaiZui(c.info);
        // The title stays even when no entry produces a line.
        EXPECT_EQ(plate->maizuiTitle->text(), "买嘴") << c.info;
        EXPECT_EQ(plate->allMaizui->text(), c.line) << c.info;
    }
}

TEST_F(PlateTest, NamesBadgesAndTheAcrossPlateElement) {
    PlayerUIItem* plate = Seat(2, 102, "<b>对家</b>");
    PlayerUIItem* other = Seat(1, 101, "下家");
    h.Frames(2);
    EXPECT_EQ(plate->playerName->text(), "<b>对家</b>");
    EXPECT_EQ(plate->playerName->DisplayedText(), "<b>对家</b>");  // names are shown as typed
    EXPECT_EQ(plate->playerNameP->text(), "<b>对家</b>");
    EXPECT_EQ(plate->go.get(), seat(2)->gameObject());
    // The plate on seat 1 refers to seat 2's object as well: go is the across seat for both
    // plates, not the plate's own seat.
    EXPECT_EQ(other->go.get(), seat(2)->gameObject());
    EXPECT_FLOAT_EQ(plate->gameObject()->GetChild(0)->localPosition().y, -50);
    plate->SetZhuangIcon(true);
    plate->SetTingIcon(true);
    EXPECT_TRUE(plate->zhuangIcon->activeSelf());
    EXPECT_TRUE(plate->tingIcon->activeSelf());
    plate->SetTingIcon(false);
    EXPECT_FALSE(plate->tingIcon->activeSelf());
}

TEST_F(PlateTest, HeadPictureFromTheWebOrTheDefaultOnFailure) {
    TestHttpServer http;
    auto png = TileFaces::RenderFace(5, 40, 40)->EncodeToPNG();
    ASSERT_TRUE(png);
    http.ServeBytes("/head.png", std::string(png.value().begin(), png.value().end()), "image/png");
    http.ServeText("/gone.png", "no", 404);
    PlayerUIItem* plate = Seat(0, 100, "自己");
    h.Frames(1);
    // Kept for comparison: a failed download must leave exactly this texture in place.
    auto before = plate->playerHead->texture();
    h.log().Clear();
    plate->SetInfo("自己", 0, http.Url("/gone.png"));
    ASSERT_TRUE(h.Await([&] { return h.log().Contains("fail to download head image"); }));
    EXPECT_EQ(plate->playerHead->texture(), before);
    h.log().Clear();
    // These addresses fail inside SetInfo itself, so the log is checked without stepping a frame,
    // unlike the 404 above, which needs a reply.
    for (const char* bad : {"12345", "file:///etc/passwd", ""}) {
        plate->SetInfo("自己", 0, bad);
        EXPECT_TRUE(h.log().Contains("fail to download head image")) << bad;
        h.log().Clear();
    }
    // Only the 404 request reached the server; none of the three bad addresses was sent out.
    EXPECT_EQ(http.Requests().size(), 1u);
    plate->SetInfo("自己", 0, http.Url("/head.png"));
    ASSERT_TRUE(h.Await([&] { return plate->playerHead->texture() != before; }));
    EXPECT_EQ(plate->playerHead->texture()->width(), 40);
}

// Without a picture the head slot shows the name's first character on a disc, never the blank square.
TEST_F(PlateTest, PlainAvatarUntilThePictureComes) {
    TestHttpServer http;
    auto png = TileFaces::RenderFace(5, 40, 40)->EncodeToPNG();
    ASSERT_TRUE(png);
    http.ServeBytes("/head.png", std::string(png.value().begin(), png.value().end()), "image/png");
    PlayerUIItem* plate = Seat(0, 100, "小林");
    h.Frames(1);
    plate->SetInfo("小林", 0, "");
    RawImage* head = plate->playerHead.get();
    ASSERT_NE(head, nullptr);
    // The avatar is a child of the head slot, so it can stay visible while the slot's own colour
    // has alpha 0.
    GameObject* avatar = head->gameObject()->Find("avatar");
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->activeInHierarchy());
    EXPECT_EQ(avatar->Find("Text")->GetComponent<Text>()->text(), "小");
    // The disc colour is computed from the name alone, which lets the test work out the expected
    // value itself.
    EXPECT_EQ(avatar->GetComponent<Image>()->color(), PlayerUIItem::AvatarColor("小林"));
    EXPECT_EQ(head->texture(), nullptr);
    EXPECT_EQ(head->color().a, 0.0f);  // the slot itself draws nothing
    // Another name on the same plate: its own initial.
    plate->SetInfo("Amy", 0, "");
    EXPECT_EQ(avatar->Find("Text")->GetComponent<Text>()->text(), "A");

    plate->SetInfo("Amy", 0, http.Url("/head.png"));
    ASSERT_TRUE(h.Await([&] { return plate->playerHead->texture() != nullptr; }));
    EXPECT_FALSE(avatar->activeSelf());
    // Back to opaque white: with the alpha of 0 used for the avatar, the downloaded picture would
    // be invisible.
    EXPECT_EQ(head->color(), (Color{1, 1, 1, 1}));
}

// A character here is a whole UTF-8 sequence: three bytes for "小", four for "😀". Byte E5 announces
// three bytes; when it stands alone or is followed by 41, which is no continuation byte, only E5
// is returned and nothing is read past the end.
TEST(PlateAvatar, InitialIsTheFirstCharacter) {
    const std::pair<std::string, std::string> cases[] = {
        {"小林", "小"}, {"Bob", "B"}, {"", ""}, {"😀x", "😀"}, {"é", "é"}, {"\xE5", "\xE5"}, {"\xE5\x41", "\xE5"},
    };
    for (const auto& [name, initial] : cases) EXPECT_EQ(PlayerUIItem::Initial(name), initial) << name;
    EXPECT_EQ(PlayerUIItem::AvatarColor("老王"), PlayerUIItem::AvatarColor("老王"));
}

}  // namespace
}  // namespace mj::test
