// The whole table scene (status line, chat, voice, thrown items) with the recorded hand played to the circle end
// against the scripted server, at 1280x720 and 1024x768: every open panel lies over the whole table, and the
// option row stays inside the own hand's span, clear of the other seats' tiles. Pictures of each step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_builder.h"
#include "table/base/ma_jiang_2d.h"
#include "table/base/panel_layer.h"
#include "table/controller/table_panels_view.h"
#include "table/panels/show_game_end.h"
#include "table/whole_table.h"
#include "table/seats/disc_manager.h"
#include "table/seats/player_node.h"
#include "table/seats/player_ui_item.h"

namespace mj::test {
namespace {

class CoverLook : public WholeTable, public ::testing::WithParamInterface<bool> {
protected:
    CoverLook() : WholeTable(GetParam()) {
        const bool ipad = GetParam();
        RendererOptions o;
        o.width = ipad ? 1024 : 1280;
        o.height = ipad ? 768 : 720;
        o.window = false;
        o.vsync = false;
        o.resizable = false;
        auto r = Renderer::Create(o);
        if (r) {
            renderer = std::move(r).value();
            renderer->Attach(h.engine());
        } else {
            ADD_FAILURE() << r.error();
        }
        // The recorded hand, played under rule set 4 (the result sheet with every seat's tiles).
        for (RecordedLine l : LoadRecording("four_player_hand.txt")) {
            const std::string method = MethodOf(l.line);
            if (method == "onRoomJoin") Replace(l.line, "\"way\":1,", "\"way\":4,");
            if (method == "onGameEnd") Replace(l.line, "\"roomway\":1,", "\"roomway\":4,");
            lines.push_back(l);
        }
    }

    static void Replace(std::string& s, const std::string& from, const std::string& to) {
        auto at = s.find(from);
        if (at != std::string::npos) s.replace(at, from.size(), to);
    }

    std::size_t Find(const std::string& method) { return WholeTable::Find(lines, method); }

    void Shoot(const std::string& what) {
        h.Frames(2);
        if (!renderer) return;
        auto pixels = renderer->ReadPixels();
        ASSERT_TRUE(pixels) << pixels.error();
        EXPECT_TRUE(ScreenCapture::WriteImage(*pixels.value(), ShotDir() + "/table_cover_" + what + "_" +
                                                                   (GetParam() ? "1024x768" : "1280x720") + ".png"));
    }

    // Nothing but the panel layer draws over the open panel's shade (or, for the chat panel, its box), and the
    // newest-discard marker is not drawn at all.
    void ExpectNothingOver(GameObject* panel) {
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->activeInHierarchy()) << panel->Path();
        h.Frames(1);
        GameObject* layer = TablePanelLayer(m->gameObject()->parent());
        GameObject* cover = panel->Find("shade");
        if (!cover) cover = panel->Find("box");
        ASSERT_NE(cover, nullptr) << panel->Path();
        GameObject* marker = DiscManager::_instance ? DiscManager::_instance->disc.get() : nullptr;
        bool seen = false;
        for (const DrawItem& item : CollectDrawList()) {
            GameObject* o = item.graphic->gameObject();
            if (marker) {
                EXPECT_FALSE(Under(o, marker)) << "the discard marker draws with " << panel->name() << " open";
            }
            if (o == cover) seen = true;
            if (seen && item.visible && item.color.a > 0) {
                EXPECT_TRUE(Under(o, layer)) << o->Path() << " draws over " << panel->Path();
            }
        }
        EXPECT_TRUE(seen) << panel->Path();
    }

    // Every shown option button lies above the own hand, inside its span (first tile to the drawn tile's slot),
    // and clear of every tile and tile row of the other seats.
    void ExpectOptionRowClear(const std::string& what) {
        SCOPED_TRACE(what);
        h.Frames(2);
        PlayerNode* own = Seat(0);
        Rect hand = WorldBounds(own->gameObject()->Find("hand_root"));
        Rect fetch = WorldBounds(own->gameObject()->Find("fetch_root"));
        // From the first tile's slot to the drawn tile's slot.
        const float left = hand.x, right = std::max(hand.xMax(), fetch.xMax());
        std::vector<std::pair<std::string, Rect>> others;
        for (int i = 1; i < 4; ++i) {
            GameObject* seat = Seat(i)->gameObject();
            for (const char* row : {"hand_root", "fetch_root"}) {
                if (GameObject* r = seat->Find(row)) others.push_back({r->Path(), WorldBounds(r)});
            }
            for (MaJiang_2D* tile : seat->GetComponentsInChildren<MaJiang_2D>(false)) {
                others.push_back({tile->gameObject()->Path(), WorldBounds(tile->gameObject())});
            }
        }
        int shown = 0;
        for (GameObject* b : Object("optionRow")->Children()) {
            if (!b->activeSelf()) continue;
            ++shown;
            Rect r = WorldBounds(b);
            EXPECT_GE(r.x, left - 0.5f) << b->name();
            EXPECT_LE(r.xMax(), right + 0.5f) << b->name();
            EXPECT_GE(r.y, hand.yMax() - 0.5f) << b->name();
            for (const auto& [path, o] : others) {
                if (o.width <= 0 || o.height <= 0) continue;
                Rect cut = Rect::Intersect(r, o);
                EXPECT_FALSE(cut.width > 0.5f && cut.height > 0.5f) << b->name() << " covers " << path;
            }
        }
        EXPECT_GT(shown, 0);
        // The newest-discard marker, where it sits on a tile under the row, draws under the buttons.
        GameObject* marker = DiscManager::_instance ? DiscManager::_instance->disc.get() : nullptr;
        GameObject* rowObject = Object("optionRow");
        bool rowDrawn = false, markerDrawn = false;
        for (const DrawItem& item : CollectDrawList()) {
            GameObject* o = item.graphic->gameObject();
            if (Under(o, rowObject)) rowDrawn = true;
            if (marker && Under(o, marker)) {
                markerDrawn = true;
                EXPECT_FALSE(rowDrawn) << "the discard marker draws over the option row";
            }
        }
        // No panel is open: the marker is on show.
        EXPECT_EQ(markerDrawn, marker != nullptr);
    }

    // The object of the topmost graphic that takes taps at `p` (with its button's object for a label).
    static GameObject* TopAt(Vec2 p) {
        GameObject* top = nullptr;
        for (const DrawItem& item : CollectDrawList()) {
            if (item.raycastable && item.graphic->Raycast(p)) top = item.graphic->gameObject();
        }
        return top;
    }

    // The thrown-item buttons and the voice button cover no tile, no seat wind, no plate, no part of the chat
    // panel and each other, and stay on screen.
    void ExpectChatPiecesClear(GameObject* chat) {
        h.Frames(1);
        std::vector<std::pair<std::string, Rect>> keepClear;
        for (int i = 0; i < 4; ++i) {
            PlayerNode* seat = Seat(i);
            for (MaJiang_2D* tile : seat->gameObject()->GetComponentsInChildren<MaJiang_2D>(false)) {
                keepClear.push_back({tile->gameObject()->Path(), WorldBounds(tile->gameObject())});
            }
            if (Image* dir = seat->dirImage.get(); dir && dir->gameObject()->activeInHierarchy()) {
                keepClear.push_back({dir->gameObject()->Path(), WorldBounds(dir->gameObject())});
            }
            if (PlayerUIItem* plate = seat->plate()) {
                keepClear.push_back({plate->gameObject()->Path(), WorldBounds(plate->gameObject()->GetChild(0))});
            }
        }
        keepClear.push_back({"chat panel", WorldBounds(chat->Find("box"))});
        std::vector<std::pair<std::string, Rect>> pieces;
        for (int i = 1; i < 4; ++i) {
            GameObject* row = Seat(i)->gameObject()->Find("itemButtons");
            ASSERT_NE(row, nullptr) << i;
            EXPECT_TRUE(row->activeInHierarchy()) << i;
            for (GameObject* b : row->Children()) pieces.push_back({b->Path(), WorldBounds(b)});
        }
        GameObject* voice = Object("recordBtn");
        ASSERT_NE(voice, nullptr);
        pieces.push_back({"voice button", WorldBounds(voice)});
        const float w = static_cast<float>(GetParam() ? 1024 : 1280), hgt = static_cast<float>(GetParam() ? 768 : 720);
        for (std::size_t a = 0; a < pieces.size(); ++a) {
            const auto& [name, r] = pieces[a];
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= w + 0.5f && r.yMax() <= hgt + 0.5f) << name;
            auto overlaps = [&](const Rect& o) {
                Rect cut = Rect::Intersect(r, o);
                return cut.width > 0.5f && cut.height > 0.5f;
            };
            for (const auto& [other, o] : keepClear) EXPECT_FALSE(overlaps(o)) << name << " covers " << other;
            for (std::size_t b = a + 1; b < pieces.size(); ++b) {
                EXPECT_FALSE(overlaps(pieces[b].second)) << name << " covers " << pieces[b].first;
            }
        }
    }

    std::vector<RecordedLine> lines;
    std::unique_ptr<Renderer> renderer;
};

TEST_P(CoverLook, AWholeHandToTheCircleEndWithEveryPanelOverTheTable) {
    // Up to the pung offer: the claim row with the right seat's column beside it.
    const std::size_t grab = Find("ShowUserGrabCanOper");
    Play(lines, 0, grab + 1);
    ASSERT_TRUE(Shown(m->pengBtn));
    ExpectOptionRowClear("pung offer");
    // Every claim at once, and the ting pair with it: the widest claim row.
    ShowUserGrabCanOper all;
    all.hu = all.peng = all.gang = true;
    m->ShowGrabOper(all);
    m->ShowTingBtn();
    ExpectOptionRowClear("every claim");
    Shoot("claims");
    m->HideGrabOper();
    m->HideTingBtn();

    // The chat panel: the item buttons with it, nothing of the table over it; a phrase closes both.
    GameObject* chat = Object("chatPanel");
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(EventSystem::Get().TapObject(Object("chatBtn")));
    h.Frames(1);
    ExpectNothingOver(chat);
    ExpectChatPiecesClear(chat);
    Shoot("chat");
    ASSERT_TRUE(EventSystem::Get().TapObject(chat->Find("phrase1")));
    h.Frames(1);
    EXPECT_FALSE(chat->activeSelf());
    for (int i = 1; i < 4; ++i) {
        GameObject* row = Seat(i)->gameObject()->Find("itemButtons");
        ASSERT_NE(row, nullptr) << i;
        EXPECT_FALSE(row->activeInHierarchy()) << i;
    }

    // The own self-drawn win offer: the draw row.
    const std::size_t win = Find("ShowUserHu");
    Play(lines, grab + 1, win);
    Pass(1.2);
    ASSERT_TRUE(Shown(m->fetchHuBtn));
    ExpectOptionRowClear("win offer");
    Shoot("win_offer");

    // Settings and share over the played table.
    GameObject* settings = Object("settingPanel");
    ASSERT_NE(settings, nullptr);
    settings->SetActive(true);
    ExpectNothingOver(settings);
    Shoot("settings");
    settings->SetActive(false);
    m->showSharePanel();
    ExpectNothingOver(m->sharePanel.get());
    Shoot("share");
    m->sharePanel.get()->SetActive(false);

    // The hand's result.
    Play(lines, win);
    Idle(UIManager::kResultDelay + 0.1);
    ShowGameEnd* sheet = ShowGameEnd::_instance;
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(Shown(sheet->panel));
    ExpectNothingOver(sheet->panel.get());
    // No picture came for anyone: each row shows the plain avatar.
    for (const ShowGameEnd::ItemInfo& info : sheet->infos) {
        GameObject* avatar = info.head.get() ? info.head->gameObject()->Find("avatar") : nullptr;
        ASSERT_NE(avatar, nullptr);
        EXPECT_TRUE(avatar->activeInHierarchy());
        EXPECT_EQ(avatar->Find("Text")->GetComponent<Text>()->text(), PlayerUIItem::Initial(info.nickname->text()));
    }
    Shoot("result");

    // Closed, the sheet leaves the ready button in sight and first under a tap; the toggle opens it again.
    Idle(UIManager::kReadyAfterEnd + UIManager::kReadyDelay);
    ASSERT_TRUE(Shown(m->readyBtn));
    ASSERT_TRUE(EventSystem::Get().TapObject(sheet->panel.get()->Find("box/btnClose")));
    h.Frames(2);
    EXPECT_FALSE(Shown(sheet->panel));
    EXPECT_EQ(TopAt(WorldBounds(m->readyBtn.get()).center()), m->readyBtn.get());
    Shoot("ready");
    ASSERT_TRUE(Shown(m->resultToggleBtn));
    ASSERT_TRUE(EventSystem::Get().TapObject(m->resultToggleBtn.get()));
    h.Frames(1);
    ASSERT_TRUE(Shown(sheet->panel));
    ExpectNothingOver(sheet->panel.get());

    // The circle ends with the sheet still open: the circle-end panel covers it whole.
    Send(R"({"method":"onRoomCircleEnd"})");
    Idle(UIManager::kCircleEndDelay + 0.1);
    ASSERT_TRUE(Shown(m->circleEndPanel));
    ExpectNothingOver(m->circleEndPanel.get());
    Rect circle = WorldBounds(m->circleEndPanel.get()->Find("box"));
    Rect below = WorldBounds(sheet->panel.get()->Find("box"));
    EXPECT_LE(circle.x, below.x + 0.5f);
    EXPECT_GE(circle.xMax(), below.xMax() - 0.5f);
    EXPECT_LE(circle.y, below.y + 0.5f);
    EXPECT_GE(circle.yMax(), below.yMax() - 0.5f);
    // Both boxes are the opaque panel box.
    for (GameObject* box : {m->circleEndPanel.get()->Find("box"), sheet->panel.get()->Find("box")}) {
        auto* face = box->GetComponent<Image>();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->sprite(), ui::BoxSprite()) << box->Path();
        EXPECT_GE(face->color().a, 0.999f) << box->Path();
    }
    Shoot("circle_end");
}

INSTANTIATE_TEST_SUITE_P(Shapes, CoverLook, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "s1024_768" : "s1280_720"; });

}  // namespace
}  // namespace mj::test
