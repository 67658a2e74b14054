/*
 * Plays back one seat's moves in a recorded game by making, moving and destroying tile objects. A
 * tile's name is its code, so finding, sorting and matching tiles all work on names. A discard
 * first waits as the pending tile under outRoot; the next draw moves it to a table row, while a
 * meld or a win on it takes it away. Seats reach each other through the manager's seat list, as
 * any of them may hold the pending tile. Melds fill pgRoots in order, and the hand shifts to make
 * room.
 */
#include "replay/play_back_node.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/tween.h"
#include "replay/playback_manager.h"
#include "shared/online_game_info.h"
#include "table/base/ma_jiang_2d.h"
#include "table/base/tap_majiang_2d.h"
#include "table/base/tile_util.h"
#include "table/seats/lay_oout_group_player1.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"
#include "table/sounds/out_bone_audio_effect.h"
#include "table/sounds/pg_audio_effect.h"

namespace mj {
namespace {

// With room way 5, code 32 is a flower and 31 is not; with way 6, 28 is and 27 is not. In other
// rooms no code counts as a flower.
bool IsReplayFlower(int code) {
    int way = OnlineGameInfo::roomway.load();
    if (way == 5) return code >= 32;
    if (way == 6) return code > 27;
    return false;
}

// Codes 35 and up are the flower tiles proper (see tile_faces.h); they get a smaller face.
constexpr int kFirstFlowerCode = 35;
constexpr float kFlowerFaceScale = 0.45f;

// A replay tile: a copy of the template that takes no input. The own seat's
// templates are the live hand tile, which discards on a tap-tap or a drag.
GameObject* MakeTile(const GameObject* prefab, GameObject* parent, const std::string& code) {
    GameObject* tile = tiles::Make(prefab, parent, code);
    if (tile) {
        for (auto* tap : tile->GetComponentsInChildren<TapMajiang_2D>(true)) DestroyImmediate(tap);
    }
    return tile;
}

// A hidden place holder, then the fourth tile of a kong, under `parent`.
void AddKongFourth(const GameObject* prefab, GameObject* parent, const std::string& code) {
    // The spacer is hidden but not deactivated, so it stays a child that can hold a place in the
    // row. A finished kong therefore has five children: three tiles, the spacer and the fourth
    // tile.
    if (GameObject* spacer = MakeTile(prefab, parent, code)) {
        if (auto* image = spacer->GetComponent<Image>()) image->SetEnabled(false);
        for (GameObject* c : spacer->Children()) c->SetActive(false);
    }
    MakeTile(prefab, parent, code);
}

// Gives 0 for a null tile or a name that is not a number.
int CodeOf(const GameObject* tile) {
    auto v = tile ? tiles::ParseInt(tile->name()) : std::nullopt;
    return v ? *v : 0;
}

}  // namespace

void PlayBackNode::Start() {
    // Remembers the shadow's resting place, to which FetchBone returns it after each flight.
    if (GameObject* s = cardShadow.get()) shadowPosition = s->position();
}

PlayerNode* PlayBackNode::node() const { return GetComponent<PlayerNode>(); }

PlaybackManager* PlayBackNode::Manager() const {
    if (PlaybackManager* m = manager.get()) return m;
    return PlaybackManager::_instance;
}

// Takes codes joined by '='; text without one is ignored. The first 13 go to the hand, and with
// exactly 14 the last goes to the fetch slot as the drawn tile.
void PlayBackNode::InitHandCard(const std::string& bones) {
    if (bones.find('=') == std::string::npos) return;
    std::vector<std::string> codes = tiles::Split(bones, '=', false);
    const std::size_t n = std::min<std::size_t>(codes.size(), 13);
    for (std::size_t i = 0; i < n; ++i) MakeTile(handCardPrefab.get(), handCardRoot.get(), codes[i]);
    if (codes.size() == 14) MakeTile(handCardPrefab.get(), fetchRoot.get(), codes[13]);
    StartCoroutine(SortLater());
}

Task PlayBackNode::SortLater() {
    co_await WaitForSeconds(1.0f);
    SortCard();
}

void PlayBackNode::SortCard() {
    // Sorts a copy of the child list and then writes the order back as sibling indexes. The sort
    // is stable, so tiles with equal codes do not change places when the hand is sorted again
    // after each discard.
    GameObject* row = handCardRoot.get();
    if (!row) return;
    std::vector<GameObject*> hand = row->Children();
    for (GameObject* t : hand) {
        if (!tiles::ParseInt(t->name())) return;  // not all codes: the order stays
    }
    std::stable_sort(hand.begin(), hand.end(), [](GameObject* a, GameObject* b) { return CodeOf(a) < CodeOf(b); });
    for (std::size_t i = 0; i < hand.size(); ++i) hand[i]->SetSiblingIndex(static_cast<int>(i));
}

bool PlayBackNode::HasPending() const { return outRoot && tiles::FirstChild(outRoot.get()) != nullptr; }

// 0 means that no tile is pending, or that its name is not a number.
int PlayBackNode::PendingCode() const { return HasPending() ? CodeOf(tiles::FirstChild(outRoot.get())) : 0; }

void PlayBackNode::DropPending() {
    GameObject* pending = HasPending() ? tiles::FirstChild(outRoot.get()) : nullptr;
    if (!pending) return;
    // The manager lets go of the tile before it is destroyed, while the pointer is still valid.
    if (PlaybackManager* m = Manager()) m->TakeDiscOff(pending);
    DestroyImmediate(pending);
}

void PlayBackNode::FetchBone(const std::string& code) {
    PlaybackManager* m = Manager();
    if (m) {
        // A draw means that the last discard was not claimed, so pending tiles of all seats go to
        // the table first. The three OutToTable calls differ only in their log prefix; the seat
        // number passed on is what picks the row.
        for (PlayBackNode* seat : m->Seats()) {
            if (!seat || !seat->HasPending() || !seat->node()) continue;
            int display = seat->node()->pos;
            Log::Info(std::string(display == 1 ? "1" : display == 2 ? "2" : "3") + " " + code);
            if (display == 1) {
                seat->OutToTable1(display);
            } else if (display == 2) {
                seat->OutToTable2(display);
            } else {
                seat->OutToTable(display);
            }
        }
    }
    GameObject* tile = MakeTile(cardPrefab.get(), fetchRoot.get(), code);
    if (tile && !tile->GetComponent<MaJiang_2D>()) Log::Info("FetchCard没有MaJiang_2D");
    if (GameObject* slot = fetchRoot.get()) {
        auto* grid = slot->GetComponent<GridLayoutGroup>();
        if (grid && !grid->enabled()) {
            Log::Error("发现问题！！！！！！！！！");
            grid->SetEnabled(true);
        }
    }
    if (PGAudioEffect::_instance) PGAudioEffect::_instance->PlayCatch();
    GameObject* shadow = cardShadow.get();
    PlayerNode* n = node();
    if (shadow && n && n->fetchRoot) {
        shadow->SetActive(true);
        // The shadow flies to the seat's fetch place in 0.3 seconds, then is hidden and put back.
        // The callback holds a handle and a copy of the home position, so it needs neither this
        // component nor a living shadow when it runs.
        Tweens::Move(shadow, n->fetchRoot->position(), 0.3f).OnComplete([h = Handle<GameObject>(shadow), home = shadowPosition] {
            if (GameObject* s = h.get()) {
                s->SetActive(false);
                s->SetPosition(home);
            }
        });
    }
}

void PlayBackNode::DestroyHandCard(const std::string& code) {
    // The fetch slot is searched before the hand, and one tile at most is removed. If code 5 was
    // drawn and another 5 is in the hand, the drawn one goes.
    for (GameObject* row : {fetchRoot.get(), handCardRoot.get()}) {
        if (GameObject* t = row ? tiles::ChildNamed(row, code) : nullptr) {
            DestroyImmediate(t);
            return;
        }
    }
}

void PlayBackNode::OutBone(const std::string& code) {
    auto value = tiles::ParseInt(code);
    if (!value) return;
    if (!IsReplayFlower(*value) && OutBoneAudioEffect::_instance) OutBoneAudioEffect::_instance->PlayAudioByName(code);
    // The played tile must go before the fetch slot is looked at. If it was the drawn tile, the
    // slot is now empty; if it came from the hand, the drawn tile is still there and moves into
    // the hand below, where SortCard gives it its place.
    DestroyHandCard(code);
    GameObject* pending = MakeTile(outCardPrefab.get(), outRoot.get(), code);
    if (GameObject* slot = fetchRoot.get()) {
        if (GameObject* drawn = tiles::FirstChild(slot)) {
            if (GameObject* hand = handCardRoot.get()) drawn->SetParent(hand, false);
        }
    }
    if (PlaybackManager* m = Manager()) m->SetDisc(pending);
    SortCard();
}

GameObject* PlayBackNode::DiscardRow(int seat) {
    PlaybackManager* m = Manager();
    const bool two = m && m->playerNum == 2;
    // Seat 2 fills its first row up to 13 tiles and then uses the second: the 13th discard finds
    // 12 children and stays in the first, the 14th finds 13 and goes on. This comes before the
    // two-player choice, which seat 2 reaches only with room way 6.
    if (seat == 2 && OnlineGameInfo::roomway.load() != 6) {
        GameObject* first = tableRoot1.get();
        return first && first->childCount() >= 13 ? tableRoot2.get() : first;
    }
    return two ? tableRoot2.get() : tableRoot1.get();
}

void PlayBackNode::MoveToRow(const char* prefix, int seat) {
    if (!HasPending()) return;
    PlaybackManager* m = Manager();
    const bool two = m && m->playerNum == 2;
    GameObject* pending = tiles::FirstChild(outRoot.get());
    const int code = CodeOf(pending);
    Log::Info(std::string(prefix) + std::to_string(m ? m->playerNum : 0) + "bone" + std::to_string(code));
    // This destroys the pending tile, so its code had to be read before. The table tile is a new
    // object made from another template.
    DropPending();
    const bool flower = IsReplayFlower(code);
    GameObject* discards = DiscardRow(seat);
    GameObject* row = flower ? (two ? flowerRoot2.get() : flowerRoot1.get()) : discards;
    // The right seat's discard row draws its tiles in reverse through its own
    // layout: back to their order of arrival while a tile is added (to either
    // row), then laid out again. Other rows keep their order as they are.
    auto* reversing = seat == 1 && discards ? discards->GetComponent<LayOoutGroupPlayer1>() : nullptr;
    if (reversing) {
        reversing->SetEnabled(false);
        std::vector<GameObject*> kids = discards->Children();
        std::reverse(kids.begin(), kids.end());
        for (std::size_t i = 0; i < kids.size(); ++i) kids[i]->SetSiblingIndex(static_cast<int>(i));
    }
    GameObject* tile = MakeTile(tableCardPrefab.get(), row, std::to_string(code));
    if (tile) {
        tile->SetLocalEulerAngles({0, 0, 0});
        // With room way 5, codes 32 to 34 also lie in the flower row but keep their full face
        // size.
        if (flower && code >= kFirstFlowerCode) {
            if (GameObject* face = tiles::FirstChild(tile)) face->SetLocalScale(kFlowerFaceScale);
        }
        if (m) m->SetDisc(tile);
    }
    if (reversing) reversing->SetEnabled(true);
}

void PlayBackNode::OutToTable(int seat) { MoveToRow("OutToTable***player", seat); }
void PlayBackNode::OutToTable1(int seat) { MoveToRow("OutToTable1***player", seat); }
void PlayBackNode::OutToTable2(int seat) { MoveToRow("OutToTable2***player", seat); }

// Hands the meld to the seat whose display position is `seat`, so it can be called on any seat's
// node.
void PlayBackNode::PG(int seat, int way, const std::string& code) {
    PlaybackManager* m = Manager();
    if (!m) return;
    for (PlayBackNode* s : m->Seats()) {
        if (s && s->node() && s->node()->pos == seat) s->PGAction(way, code);
    }
}

void PlayBackNode::Effect(const Handle<GameObject>& fx) {
    if (GameObject* o = fx.get()) o->SetActive(true);
}

// Removes the pending discard, whichever seat holds it, and up to `n` tiles of this code from the
// own hand. It stops quietly when the hand has fewer, so `n` is an upper limit.
void PlayBackNode::ClearMeldTiles(const std::string& code, int n) {
    if (PlaybackManager* m = Manager()) {
        for (PlayBackNode* s : m->Seats()) {
            if (s) s->DropPending();
        }
    }
    GameObject* hand = handCardRoot.get();
    for (int i = 0; i < n && hand; ++i) {
        GameObject* t = tiles::ChildNamed(hand, code);
        if (!t) break;
        DestroyImmediate(t);
    }
}

void PlayBackNode::ShiftHand(bool alongX) {
    GameObject* hand = handCardRoot.get();
    if (!moveHandRoot || !hand) return;
    Vec3 p = hand->localPosition();
    // One step is the room of one meld: with boneWith 40 and boneSpace 10 it is 130. Shifts add
    // up, one for each new meld.
    float step = 3 * boneWith + boneSpace;
    if (alongX) {
        p.x += step;
    } else {
        p.y += step;
    }
    hand->SetLocalPosition(p);
}

void PlayBackNode::PGAction(int way, const std::string& code) {
    // Only ways 2 to 5 are handled, so the last branch below is way 5.
    if (way < 2 || way > 5) return;
    auto firstIsCode = [&](GameObject* root) {
        GameObject* first = root ? tiles::FirstChild(root) : nullptr;
        return first && first->name() == code;
    };
    auto place = [&](GameObject* root, int filledBefore) {
        // The offset grows with the melds already laid: two of them, with boneWith 40 and
        // boneSpace 10, give 260. It is added to the root's present position, so it may be applied
        // only once per root.
        float offset = (3 * boneWith + boneSpace) * filledBefore;
        Vec3 p = root->localPosition();
        if (doublePos) {
            p.x += offset;
        } else {
            p.y += offset;
        }
        root->SetLocalPosition(p);
    };
    // Finds the first root without tiles and counts the filled ones before it; unset roots are
    // skipped and not counted. Returns null when all are taken, and then no meld is laid and the
    // hand does not shift.
    auto freeRoot = [&](int* filled) -> GameObject* {
        *filled = 0;
        for (auto& h : pgRoots) {
            GameObject* r = h.get();
            if (!r) continue;
            if (!tiles::FirstChild(r)) return r;
            ++*filled;
        }
        return nullptr;
    };
    auto removeDrawn = [&] {
        if (GameObject* slot = fetchRoot.get()) {
            if (GameObject* t = tiles::ChildNamed(slot, code)) DestroyImmediate(t);
        }
    };
    auto three = [&](GameObject* root, const Handle<GameObject>& prefab) {
        // Back tiles are made with an empty code, so they are not given the code of the tile they
        // stand for.
        for (int i = 0; i < 3; ++i) MakeTile(prefab.get(), root, prefab == cardbackPrefab ? std::string() : code);
    };
    auto sound = [](void (PGAudioEffect::*play)()) {
        if (PGAudioEffect* a = PGAudioEffect::_instance) (a->*play)();
    };

    if (way == 2) {
        Effect(gangFX);
        sound(&PGAudioEffect::PlayGang);
        removeDrawn();
        ClearMeldTiles(code, 4);
        for (auto& h : pgRoots) {
            GameObject* r = h.get();
            // Roots fill from the front, so the first empty one ends the search for a pung.
            if (!r || !tiles::FirstChild(r)) break;
            if (firstIsCode(r)) {  // a pung of this tile becomes the kong in place
                // The root got its offset when the pung was laid, so neither the root nor the hand
                // moves again.
                tiles::DestroyChildrenNow(r);
                three(r, MeldFace());
                CreatFourCard(code, r);
                return;
            }
        }
        int filled = 0;
        if (GameObject* r = freeRoot(&filled)) {
            place(r, filled);
            three(r, MeldFace());
            CreatFourCard(code, r);
            ShiftHand(doublePos);
        }
    } else if (way == 3) {
        Effect(pengFX);
        sound(&PGAudioEffect::PlayPeng);
        // A pung takes two tiles from the hand; the third is the claimed discard, removed as the
        // pending tile.
        ClearMeldTiles(code, 2);
        int filled = 0;
        if (GameObject* r = freeRoot(&filled)) {
            place(r, filled);
            three(r, MeldFace());
            ShiftHand(doublePos);
        }
    } else if (way == 4) {
        Effect(gangFX);
        sound(&PGAudioEffect::PlayAnGang);
        removeDrawn();
        ClearMeldTiles(code, 3);
        int filled = 0;
        if (GameObject* r = freeRoot(&filled)) {
            place(r, filled);
            three(r, cardbackPrefab);
            PlayerNode* n = node();
            // The own seat sees the fourth tile of its concealed kong face up; for other seats it
            // is a back as well.
            if (n && OnlineGameInfo::index.load() == n->index) {
                CreatFourCard(code, r);
            } else {
                CreatFourCardBack(r);
            }
            ShiftHand(true);
        }
    } else {
        Effect(gangFX);
        sound(&PGAudioEffect::PlayZimoGang);
        removeDrawn();
        ClearMeldTiles(code, 3);
        // The pung already shows three tiles, so only the spacer and the fourth are added, and the
        // hand stays where it is.
        for (auto& h : pgRoots) {
            GameObject* r = h.get();
            if (r && firstIsCode(r)) {
                CreatFourCard(code, r);
                break;
            }
        }
    }
}

void PlayBackNode::CreatFourCard(const std::string& code, GameObject* parent) {
    AddKongFourth(MeldFace().get(), parent, code);
}

void PlayBackNode::CreatFourCardBack(GameObject* parent) { AddKongFourth(cardbackPrefab.get(), parent, {}); }

void PlayBackNode::Win(int huway) {
    Effect(hufx);
    StartCoroutine(ShowHuLater());
    if (PGAudioEffect* a = PGAudioEffect::_instance) a->PlayHu();
    // Only huway 1 takes the pending discard: it is removed from its seat and made again in the
    // winner's fetch slot. Other values leave the tiles as they are.
    if (huway != 1) return;
    PlaybackManager* m = Manager();
    if (!m) return;
    for (PlayBackNode* s : m->Seats()) {
        if (!s || !s->HasPending()) continue;
        // The code is read before the drop, as PendingCode gives 0 afterwards.
        std::string code = std::to_string(s->PendingCode());
        s->DropPending();
        MakeTile(handCardPrefab.get(), fetchRoot.get(), code);
    }
}

Task PlayBackNode::ShowHuLater() {
    // Holds the final win mark back for a second after the win effect starts.
    co_await WaitForSeconds(1.0f);
    ShowHu();
}

void PlayBackNode::ShowHu() {
    if (GameObject* o = huFinal.get()) o->SetActive(true);
}

}  // namespace mj
