// SeatTable: a table canvas with the four seat views, plates, timer and dice as the scene builders make them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/socket/hooks.h"
#include "connection/socket/queue_holders.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/data/resources.h"
#include "platform/data/settings.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "table/base/table_hooks.h"
#include "table/base/tap_majiang_2d.h"
#include "table/base/tile_util.h"
#include "table/seats/disc_manager.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"
#include "table/seats/player_ui_item.h"
#include "table/seats/seat_view.h"
#include "table/seats/show_anbone.h"

namespace mj::test {

// Object names of the children of `row`, in sibling order.
inline std::vector<std::string> Names(const GameObject* row) {
    // A null row gives an empty list, so a missing row and an empty one compare equal here.
    std::vector<std::string> out;
    if (!row) return out;
    for (GameObject* c : row->Children()) out.push_back(c->name());
    return out;
}

// Gives tile codes the form Names returns, so one EXPECT_EQ checks the tiles, their order and
// duplicates: Codes({5, 5}) matches two children named "5".
inline std::vector<std::string> Codes(std::initializer_list<int> codes) {
    std::vector<std::string> out;
    for (int c : codes) out.push_back(std::to_string(c));
    return out;
}

// A table shape with the screen it is drawn on, for look tests run at both sizes.
struct SeatShape {
    TableShape shape;
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// Each shape is tied to its own screen size; a suite that uses this runs every test twice, named
// by SeatShape::Name.
inline auto BothSeatShapes() {
    return ::testing::Values(SeatShape{TableShape::Wide, 1280, 720}, SeatShape{TableShape::Square, 1024, 768});
}

// The constructor clears the shared state, then builds canvas, views, four seats, plate template,
// timer and dice; no player sits down until Seat or SeatAll is called. h is a member, so the
// harness is up before the constructor's body creates the first object and goes down after the
// destructor's body has run.
class SeatTable : public ::testing::Test {
protected:
    explicit SeatTable(TableShape shape = TableShape::Wide) : shape_(shape) {
        // These are process-wide, so values left by an earlier test would leak into this one.
        // Settings and ConstInfo are reset only here, not in the destructor.
        Settings::ResetToDefaults();
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        TableHooks::ResetForTests();
        TapMajiang_2D::ResetShared();
        SocketAudioChatQueue::locked = false;
        PlayerOutBone::playerNum = 4;
        // The same screen size is set for both shapes; a look test gives its own size to its
        // OffscreenView.
        Screen::SetSize(1280, 720);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* felt = GameObject::Create("bg", canvas)->AddComponent<Image>();
        felt->SetSprite(Resources::LoadSprite("ui/felt"));
        felt->gameObject()->SetSize({2000, 1400});
        // The felt covers the whole canvas, so it must not take the taps meant for other objects.
        felt->raycastTarget = false;
        BuildTableViews(canvas, shape_);
        // Pushed in display order, so the index into seats is the display seat everywhere below.
        for (int i = 0; i < 4; ++i) seats.push_back(BuildSeat(canvas, i, shape_)->GetComponent<PlayerNode>());
        plateTemplate = BuildPlateTemplate(canvas, shape_);
        timerObject = BuildTurnTimer(canvas, shape_);
        dice = BuildDice(canvas, shape_);
        h.Frames(1);
    }
    ~SeatTable() override {
        // Hooks set by a test may hold references to its locals, which are gone by now. They are
        // cleared before h is destroyed, so nothing that runs during its teardown can call them.
        TableHooks::ResetForTests();
        ConnectionHooks::ResetForTests();
        OnlineGameInfo::ResetForTests();
        SocketAudioChatQueue::locked = false;
    }

    // Seats a player on display seat `i` (own server seat 0, so server seat i) with a plate.
    PlayerUIItem* Seat(int i, int uid, const std::string& name) {
        PlayerNode* s = seats[i];
        s->uid = uid;
        s->uname = name;
        s->pos = i;
        s->index = i;
        // The plate under ui_root is what makes a seat taken: a seat without one is dealt no
        // tiles, so tests leave a seat empty by not calling Seat for it.
        GameObject* root = tiles::ChildNamed(s->gameObject(), "ui_root");
        GameObject* plate = Instantiate(plateTemplate, root);
        plate->SetActive(true);
        plate->SetLocalPosition({0, 0, 0});
        auto* item = plate->GetComponent<PlayerUIItem>();
        item->SetInfo(name, 0, "");
        return item;
    }
    void SeatAll() {
        const char* names[] = {"自己", "下家", "对家", "上家"};
        // The uids run from 100 to 103, so uid 102 is display seat 2.
        for (int i = 0; i < 4; ++i) Seat(i, 100 + i, names[i]);
        h.Frames(1);
    }

    // Raw pointers: once a test destroys a seat's object, its entry must not be used again.
    PlayerNode* seat(int i) const { return seats[i]; }
    GameObject* hand(int i) const { return seats[i]->handCardRoot.get(); }
    GameObject* fetch(int i) const { return seats[i]->fetchRoot.get(); }
    GameObject* out(int i) const { return seats[i]->outRoot.get(); }
    PlayerOutBone* outBone(int i) const { return seats[i]->gameObject()->GetComponent<PlayerOutBone>(); }
    PlayerPG* pg(int i) const { return seats[i]->gameObject()->GetComponent<PlayerPG>(); }
    GameObject* child(int i, const std::string& name) const {
        return seats[i]->gameObject()->FindDeep(name);
    }

    // Seat `i` discards `code` as the controller does: other seats' big discards to their rows first.
    void Discard(int i, int code) {
        for (int k = 0; k < 4; ++k) {
            if (k != i) outBone(k)->OutToTable();
        }
        // PlayOutCard takes no argument, so the code has to be in bone before the call.
        outBone(i)->bone = code;
        seats[i]->PlayOutCard();
    }

    TableShape shape_;
    Harness h;
    GameObject* canvas = nullptr;
    std::vector<PlayerNode*> seats;
    GameObject* plateTemplate = nullptr;
    GameObject* timerObject = nullptr;
    std::vector<GameObject*> dice;
};

}  // namespace mj::test
