// A dealt four-seat table as the builders lay it out, at 1280x720 ("game") and 1024x768 ("game_ipad"):
// pictures, and no two tiles of different rows overlapping with full hands, four melds and 24 discards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/data/resources.h"
#include "platform/ui/text.h"
#include "support/harness.h"
#include "support/screen_shot.h"
#include "table/seat_fixture.h"
#include "table/seats/table_timer.h"
#include "table/tile_pieces.h"

namespace mj::test {
namespace {

class SeatViewLook : public SeatTable, public ::testing::WithParamInterface<SeatShape> {
protected:
    SeatViewLook() : SeatTable(GetParam().shape) {
        EXPECT_TRUE(view.ok()) << view.error();
        h.Frames(2);
    }

    void Shoot(const std::string& file) {
        h.Frames(1);
        EXPECT_TRUE(view.Shoot(file)) << file;
    }

    // A part of the screen, magnified 3 times (pixels from the top left).
    void ShootPart(const std::string& file, int x0, int y0, int w, int hgt) {
        h.Frames(1);
        auto pixels = view.renderer()->ReadPixels();
        ASSERT_TRUE(pixels) << pixels.error();
        Texture part(w * 3, hgt * 3);
        for (int y = 0; y < hgt * 3; ++y)
            for (int x = 0; x < w * 3; ++x) part.SetPixel(x, y, pixels.value()->GetPixel(x0 + x / 3, y0 + y / 3));
        EXPECT_TRUE(ScreenCapture::WriteImage(part, test::ShotDir() + "/" + file));
    }

    // Deals all four seats: own seat dealer with 14 codes, the others 13 backs and a drawn back.
    void DealAll() {
        OnlineGameInfo::zjidx = 0;
        seat(0)->bones = "1=4=7=10=13=16=19=22=25=28=29=32=33=9";
        for (int i = 0; i < 4; ++i) seat(i)->InitHandCard();
        for (int i = 1; i < 4; ++i) seat(i)->GetComponent<PlayerFetchCard>()->FetchCard(-1);
        h.Advance(1.2);
    }

    // 24 discards on every seat, the newest one of seat 3 still big.
    void DiscardAll(int perSeat) {
        int code = 1;
        for (int n = 0; n < perSeat; ++n) {
            for (int i = 0; i < 4; ++i) {
                Discard(i, code);
                code = code % 34 + 1;
            }
        }
        h.Frames(2);
    }

    void ExpectNoOverlap() { ExpectTilesApart(GetParam().width, GetParam().height, 101); }

    OffscreenView view{h, GetParam().width, GetParam().height};
};

TEST_P(SeatViewLook, DealtTableWithDiscardsAndFlowers) {
    ASSERT_TRUE(view.ok());
    OnlineGameInfo::way = 5;  // codes 32 and above are flowers
    SeatAll();
    DiscardAll(24);
    // two flowers on every seat
    for (int i = 0; i < 4; ++i) {
        for (int f : {35, 41}) {
            outBone(i)->bone = f;
            outBone(i)->OutCard();
        }
    }
    DealAll();
    auto* timer = timerObject->GetComponent<TableTimer>();
    timer->timer.count = 12;
    timer->timer.pos = 1;
    timer->ShowTimeCount();
    for (GameObject* d : dice) d->SetActive(true);
    seat(0)->ShowZhuangIcon();
    seat(2)->ShowTingIcon();
    for (int i = 0; i < 4; ++i) seat(i)->scoreText->SetText(std::to_string(100 * i - 150));
    h.Frames(2);
    ExpectNoOverlap();
    Shoot("seat_views_dealt_" + GetParam().Name() + ".png");
    ShootPart("seat_views_dealt_own_corner_" + GetParam().Name() + ".png", 0, GetParam().height - 160, 420, 160);
}

TEST_P(SeatViewLook, FourMeldsEverySeat) {
    ASSERT_TRUE(view.ok());
    SeatAll();
    DiscardAll(24);
    DealAll();
    OnlineGameInfo::pos = 0;
    OnlineGameInfo::index = 0;
    // Four melds on every seat: pung, exposed kong, concealed kong, added kong on a pung.
    const int codes[4][4] = {{1, 4, 7, 10}, {11, 14, 17, 20}, {21, 24, 27, 28}, {29, 30, 31, 5}};
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            ShowUserPG m;
            m.pos = i;
            m.frompos = (i + 1) % 4;
            m.boneVal = codes[i][k];
            m.way = k == 0 ? 3 : k == 1 ? 2 : k == 2 ? 4 : 3;
            if (i == 0) {
                // the own hand holds the tiles it melds
                for (int n = 0; n < 3; ++n) tiles::Make(seat(0)->handCardPrefab.get(), hand(0), std::to_string(m.boneVal));
            }
            pg(i)->PGAction(m);
            if (k == 3) {
                m.way = 5;
                pg(i)->PGAction(m);
            }
            h.Frames(1);
        }
    }
    // two tiles left in every hand, one drawn
    for (int i = 0; i < 4; ++i) {
        tiles::DestroyChildrenNow(hand(i));
        tiles::DestroyChildrenNow(fetch(i));
        for (int n = 0; n < 2; ++n) tiles::Make(seat(i)->handCardPrefab.get(), hand(i), i == 0 ? "9" : "");
        seat(i)->GetComponent<PlayerFetchCard>()->FetchCard(i == 0 ? 18 : -1);
    }
    h.Advance(1.5);  // the meld effects and the shadow are gone
    ExpectNoOverlap();
    Shoot("seat_views_melds_" + GetParam().Name() + ".png");
}

TEST_P(SeatViewLook, EndOfHandHandsLaidOpen) {
    ASSERT_TRUE(view.ok());
    SeatAll();
    DiscardAll(12);
    DealAll();
    OnlineGameInfo::pos = 0;
    OnlineGameInfo::index = 0;
    // every seat a pung and a concealed kong; the left seat two more melds
    for (int i = 0; i < 4; ++i) {
        pg(i)->ReloginPeng(std::to_string(i + 1));
        pg(i)->ReloginAnGang(std::to_string(i + 11));
        if (i == 3) {
            pg(i)->ReloginZiMoGang("21");
            pg(i)->ReloginPeng("22");
        }
    }
    const char* hands[4] = {"2=3=4=6=6=27=28", "5=6=7=12=13=14=30", "19=19=20=21=22=23=31", "7=8"};
    for (int i = 0; i < 4; ++i) {
        auto* r = seat(i)->GetComponent<PlayerResult>();
        r->result.bone = std::string(hands[i]);
        r->result.hubone = std::string(i == 2 ? "31" : "0");
        r->ShowResult();
        if (i != 0) seat(i)->GetComponent<ShowAnbone>()->ShowAnBone({i + 11});
    }
    h.Advance(1.5);
    ExpectNoOverlap();
    Shoot("seat_views_end_of_hand_" + GetParam().Name() + ".png");
}

TEST_P(SeatViewLook, MarksBubblesAndEffects) {
    ASSERT_TRUE(view.ok());
    SeatAll();
    TableHooks::quickChatPhrase.Set([](int n) -> std::optional<std::string> {
        if (n == 2) return std::string("快点吧，等得花儿都谢了");
        return std::nullopt;
    });
    seat(0)->ShowReady();
    seat(1)->ShowQuit();
    seat(2)->ShowReady();
    seat(3)->ShowQuickChat("2");
    seat(2)->ShowMessageChat("你好");
    seat(1)->talkUI->SetActive(true);
    for (int i = 0; i < 4; ++i) seat(i)->SetDirUI(Resources::LoadSprite(std::to_string(28 + i)));
    pg(0)->gangFX->SetActive(true);
    pg(2)->huFX->SetActive(true);
    h.Frames(2);
    Shoot("seat_views_marks_" + GetParam().Name() + ".png");
    h.Advance(4.5);
    EXPECT_FALSE(seat(3)->quickChat->activeSelf());
    EXPECT_FALSE(pg(0)->gangFX->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Shapes, SeatViewLook,
                         BothSeatShapes(),
                         [](const auto& info) { return info.param.Name(); });

}  // namespace
}  // namespace mj::test
