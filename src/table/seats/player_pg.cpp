/*
 * Lays a seat's melds into the slots of pgRoots, live through PGAction or one at a time through
 * the Relogin methods. Both take the first empty slot, shift it past the filled ones and then move
 * the hand row out of the way; a slot of -1 means the hand is not moved for a new meld. A live
 * meld also removes the tiles it uses from the hand, the drawn-tile slot and the discard spots,
 * finding face tiles by their object name, the code as text. The side seats do the same along y
 * and realign the drawn-tile slot at the end of the frame.
 */
#include "table/seats/player_pg.h"

#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "shared/online_game_info.h"
#include "table/base/table_hooks.h"
#include "table/base/tap_majiang_2d.h"
#include "table/base/tile_util.h"
#include "table/seats/player_node.h"

namespace mj {

namespace {

enum ReloginKind { kPeng, kAnGang, kZiMoGang };

bool Filled(const Handle<GameObject>& slot) { return slot && slot->childCount() > 0; }

}  // namespace

bool PlayerPG::IsOwnSeat() const {
    auto* seat = GetComponent<PlayerNode>();
    return seat && seat->pos == OnlineGameInfo::pos;
}

bool PlayerPG::IsOwner() const {
    auto* seat = GetComponent<PlayerNode>();
    return seat && seat->index == OnlineGameInfo::index;
}

int PlayerPG::FreeSlot() const {
    for (std::size_t i = 0; i < pgRoots.size(); ++i) {
        if (pgRoots[i] && !Filled(pgRoots[i])) return static_cast<int>(i);
    }
    return -1;
}

// The shift is added to where the slot now stands, so the caller must fill the slot before asking
// again, or it moves twice. With a step of 13 and two filled slots, the third moves by 26. Unset
// handles are passed over and add nothing.
int PlayerPG::PlaceFreeSlot(Axis axis, float step) {
    float sum = 0;
    for (std::size_t i = 0; i < pgRoots.size(); ++i) {
        GameObject* slot = pgRoots[i].get();
        if (!slot) continue;
        if (slot->childCount() > 0) {
            sum += step;
            continue;
        }
        Vec3 p = slot->localPosition();
        if (axis == Axis::X) p.x += sum;
        else p.y += sum;
        slot->SetLocalPosition(p);
        return static_cast<int>(i);
    }
    return -1;
}

void PlayerPG::TakeHidden(int hand, bool drawn) {
    // One by one from the front, so exactly `hand` tiles go.
    GameObject* row = handRoot.get();
    // The immediate destroy matters: the next pass reads child 0 and the child count again and
    // must no longer see the tile just removed.
    for (int i = 0; i < hand && row && row->childCount() > 0; ++i) DestroyImmediate(row->GetChild(0));
    if (drawn) {
        if (GameObject* tile = tiles::FirstChild(fetchRoot.get())) DestroyImmediate(tile);
    }
}

void PlayerPG::DeleteNamed(int code, int n) {
    const std::string name = std::to_string(code);
    for (int i = 0; i < n; ++i) {
        GameObject* tile = tiles::ChildNamed(handRoot.get(), name);
        if (!tile) return;
        DestroyImmediate(tile);
    }
}

GameObject* PlayerPG::AddTile(GameObject* slot, const std::string& code, bool faceDown) {
    if (faceDown) return tiles::Make(cardbackPrefab.get(), slot);
    return tiles::Make(cardPrefab.get(), slot, code);
}

void PlayerPG::AddSpacer(GameObject* slot, const std::string& code, bool faceDown) {
    GameObject* spacer = AddTile(slot, code, faceDown);
    if (!spacer) return;
    for (Image* image : spacer->GetComponents<Image>()) image->SetEnabled(false);
    for (GameObject* child : spacer->Children()) child->SetActive(false);
}

void PlayerPG::Effect(const Handle<GameObject>& fx) {
    if (GameObject* o = fx.get()) o->SetActive(true);
}

void PlayerPG::Voice(const char* method) { TableHooks::pgAudio.CallIfSet(method); }

float PlayerPG::HandAxis(Axis axis) const {
    GameObject* row = handRoot.get();
    if (!row) return 0;
    return axis == Axis::X ? row->localPosition().x : row->localPosition().y;
}

void PlayerPG::SetHandAxis(Axis axis, float value) {
    GameObject* row = handRoot.get();
    if (!row) return;
    Vec3 p = row->localPosition();
    if (axis == Axis::X) p.x = value;
    else p.y = value;
    row->SetLocalPosition(p);
}

void PlayerPG::MoveHand(Axis axis, float by) { SetHandAxis(axis, HandAxis(axis) + by); }

void PlayerPG::ClearPGCard() {
    for (auto& slot : pgRoots) tiles::DestroyChildrenNow(slot.get());
}

void PlayerPG::DeleteFetchCard(const ShowUserPG& pg) {
    GameObject* tile = tiles::FirstChild(fetchRoot.get());
    // A drawn tile of another code is not part of the meld and stays, so that FetchCardToHand can
    // move it to the hand after a kong.
    if (tile && tile->name() == std::to_string(pg.boneVal)) DestroyImmediate(tile);
}

void PlayerPG::DeleteOutCard() {
    for (PlayerNode* seat : PlayerNode::SeatsBeside(gameObject())) {
        if (!seat) continue;
        if (GameObject* tile = tiles::FirstChild(seat->outRoot.get())) DestroyImmediate(tile);
    }
}

// Four is an upper limit, as DeleteNamed stops at the first miss: an exposed kong finds three
// copies in the hand, a concealed one three or four, depending on whether the fourth was just
// drawn.
void PlayerPG::DeleteHandCard(const ShowUserPG& pg) { DeleteNamed(pg.boneVal, 4); }

void PlayerPG::DeleteHandCardTwoCard(const ShowUserPG& pg) { DeleteNamed(pg.boneVal, 2); }

void PlayerPG::CreatFourCard(const ShowUserPG& pg, GameObject* parent) {
    ReloginCreatFourCard(parent, std::to_string(pg.boneVal));
}

void PlayerPG::CreatFourCardBack(GameObject* parent) { ReloginCreatFourCardBack(parent); }

// Brings a slot of three tiles to five children; the spacer has to go in first so that the visible
// tile takes the fifth cell.
void PlayerPG::ReloginCreatFourCard(GameObject* parent, const std::string& bone) {
    if (!parent) return;
    AddSpacer(parent, bone, false);
    AddTile(parent, bone, false);
}

void PlayerPG::ReloginCreatFourCardBack(GameObject* parent) {
    if (!parent) return;
    AddSpacer(parent, {}, true);
    AddTile(parent, {}, true);
}

void PlayerPG::FetchCardToHand() {
    GameObject* slot = fetchRoot.get();
    GameObject* row = handRoot.get();
    if (!slot || !row) return;
    for (GameObject* tile : slot->Children()) {
        tile->SetParent(row, false);
        tile->SetLocalScale(1.0f);
    }
}

void PlayerPG::AddedKong(const ShowUserPG& pg) {
    const std::string name = std::to_string(pg.boneVal);
    for (auto& slot : pgRoots) {
        GameObject* first = tiles::FirstChild(slot.get());
        // A pung is found by the name of its first tile; the two objects added turn it into a kong
        // in the same slot, so no new slot is used and the hand need not move.
        if (first && first->name() == name) {
            CreatFourCard(pg, slot.get());
            return;
        }
    }
}

// Removes the used tiles first, then lays the meld, and leaves the hand row for the caller to
// move. Returns -1 for an added kong too, because that grows an existing slot instead of taking a
// new one.
int PlayerPG::LiveMeld(const ShowUserPG& pg, Axis axis, float slotStep, bool sideSeat) {
    const bool own = IsOwnSeat();
    if (pg.way == kMeldPung || pg.way == kMeldExposedKong || pg.way == kMeldConcealedKong)
        if (own) TapMajiang_2D::NewTurn();
    if (!own) {
        // The counts leave out the tile that comes from elsewhere: a pung takes two hand tiles
        // plus the discard, an exposed kong three plus the discard, a concealed kong three plus
        // the drawn tile, an added kong just the drawn tile.
        switch (pg.way) {
            case kMeldExposedKong: DeleteOutCard(); TakeHidden(3, false); break;
            case kMeldPung: DeleteOutCard(); TakeHidden(2, false); break;
            case kMeldConcealedKong: TakeHidden(3, true); break;
            case kMeldAddedKong: TakeHidden(0, true); break;
            default: break;
        }
    }
    const std::string code = std::to_string(pg.boneVal);
    int slotIndex = -1;
    // A kong takes the drawn tile, the pending discard and the hand's copies of its tile.
    auto takeKongTiles = [&](const char* voice) {
        Effect(gangFX);
        Voice(voice);
        DeleteFetchCard(pg);
        DeleteOutCard();
        DeleteHandCard(pg);
    };
    // The free slot the meld goes to, with its first three tiles (all face down, or only tile
    // `down`); null when every slot is taken.
    auto placeThree = [&](bool faceDown, int down) -> GameObject* {
        slotIndex = PlaceFreeSlot(axis, slotStep);
        if (slotIndex < 0) return nullptr;
        GameObject* slot = pgRoots[slotIndex].get();
        for (int i = 0; i < 3; ++i) AddTile(slot, code, faceDown || i == down);
        return slot;
    };
    switch (pg.way) {
        case kMeldExposedKong:
            takeKongTiles("PlayGang");
            if (GameObject* slot = placeThree(false, -1)) CreatFourCard(pg, slot);
            break;
        case kMeldPung: {
            Effect(chiFX);
            Voice("PlayPeng");
            DeleteOutCard();
            DeleteHandCardTwoCard(pg);
            int down = -1;
            if (sideSeat && OnlineGameInfo::way == 4) {
                auto* seat = GetComponent<PlayerNode>();
                // The tile turned down tells from which seat the pung was claimed: for a seat at
                // 1, a discard from 0 gives -1 and turns the first tile, one from 2 gives 1 and
                // turns the last, one from 3 gives 2 and turns the middle one.
                const int d = pg.frompos - (seat ? seat->pos : 0);
                if (d == -1) down = 0;
                else if (d == 1) down = 2;
                else if (d == 2) down = 1;
            }
            placeThree(false, down);
            break;
        }
        case kMeldConcealedKong:
            takeKongTiles("PlayAnGang");
            if (GameObject* slot = placeThree(true, -1)) {
                // On the own player's seat, if laid along x, the fourth tile shows which kong was
                // hidden; elsewhere it is a back like the other three.
                if (!sideSeat && IsOwner()) CreatFourCard(pg, slot);
                else CreatFourCardBack(slot);
            }
            break;
        case kMeldAddedKong:
            takeKongTiles("PlayZimoGang");
            AddedKong(pg);
            break;
        default:
            break;
    }
    return slotIndex;
}

void PlayerPG::PGAction(const ShowUserPG& pg) {
    const int slot = LiveMeld(pg, Axis::X, 3 * boneWith + boneSpace, false);
    if (pg.way == kMeldAddedKong) {
        FetchCardToHand();
        return;
    }
    // With the default widths this is 3 * 4 + 1 = 13, the same step that PlaceFreeSlot adds for
    // each filled slot.
    if (slot >= 0) MoveHand(Axis::X, 3 * boneWith + boneSpace);
    if (pg.way == kMeldConcealedKong) FetchCardToHand();
}

int PlayerPG::ReloginMeld(const std::string& bone, int kind, Axis axis, float slotStep, bool ownerFace) {
    // Checked before a slot is taken, so a bad entry neither shifts a slot nor leaves one half
    // filled.
    if (!tiles::ParseInt(bone)) {
        Log::Warning("meld entry skipped: \"" + bone + "\"");
        return -1;
    }
    const int slotIndex = PlaceFreeSlot(axis, slotStep);
    if (slotIndex < 0) {
        Log::Warning("no free meld slot for " + bone);
        return -1;
    }
    GameObject* slot = pgRoots[slotIndex].get();
    switch (kind) {
        case kPeng:
            for (int i = 0; i < 3; ++i) AddTile(slot, bone, false);
            break;
        case kAnGang:
            for (int i = 0; i < 3; ++i) AddTile(slot, bone, true);
            if (ownerFace && IsOwner()) ReloginCreatFourCard(slot, bone);
            else ReloginCreatFourCardBack(slot);
            break;
        default:
            for (int i = 0; i < 3; ++i) AddTile(slot, bone, false);
            ReloginCreatFourCard(slot, bone);
            break;
    }
    return slotIndex;
}

void PlayerPG::ReloginPeng(const std::string& bone) {
    if (ReloginMeld(bone, kPeng, Axis::X, 3 * boneWith + boneSpace, true) >= 0) MoveHand(Axis::X, 3 * boneWith + boneSpace);
}

void PlayerPG::ReloginAnGang(const std::string& bone) {
    if (ReloginMeld(bone, kAnGang, Axis::X, 3 * boneWith + boneSpace, true) >= 0)
        MoveHand(Axis::X, 3 * boneWith + boneSpace);
}

void PlayerPG::ReloginZiMoGang(const std::string& bone) {
    if (ReloginMeld(bone, kZiMoGang, Axis::X, 3 * boneWith + boneSpace, true) >= 0)
        MoveHand(Axis::X, 3 * boneWith + boneSpace);
}

// ---- right seat ----

void PlayerPG_1::PGAction(const ShowUserPG& pg) {
    const int slot = LiveMeld(pg, Axis::Y, 3 * boneWith, true);
    if (slot >= 0 && pg.way != kMeldAddedKong) {
        const float y = HandAxis(Axis::Y);
        const float step = 3 * boneWith + boneSpace;
        // With the default widths the hand moves by 33 when the first slot was filled, by 10 for
        // the second (13 - 3) and by 7 for the third (13 - 6).
        SetHandAxis(Axis::Y, slot == 0 ? y + step + 20 : y + step - 3.0f * static_cast<float>(slot));
    }
    StartCoroutine(DelayMove());
}

void PlayerPG_1::ReloginPeng(const std::string& bone) {
    if (ReloginMeld(bone, kPeng, Axis::Y, 3 * boneWith, false) >= 0) MoveHand(Axis::Y, 3 * boneWith + boneSpace);
    StartCoroutine(DelayMove());
}

void PlayerPG_1::ReloginAnGang(const std::string& bone) {
    if (ReloginMeld(bone, kAnGang, Axis::Y, 3 * boneWith, false) >= 0) MoveHand(Axis::Y, 3 * boneWith + boneSpace);
    StartCoroutine(DelayMove());
}

void PlayerPG_1::ReloginZiMoGang(const std::string& bone) {
    if (ReloginMeld(bone, kZiMoGang, Axis::Y, 3 * boneWith, false) >= 0) MoveHand(Axis::Y, 3 * boneWith + boneSpace);
    StartCoroutine(DelayMove());
}

Task PlayerPG_1::DelayMove() {
    // Waits so that the tile position read below includes the moves and removals made to the hand
    // earlier in this frame.
    co_await EndOfFrame();
    GameObject* slot = fetchRoot.get();
    if (!slot) co_return;
    if (GameObject* first = tiles::FirstChild(handRoot.get())) slot->SetPosition(first->position());
    slot->SetLocalPosition(slot->localPosition() + Vec3{-14, fetchRootOffset, 0});
}

// ---- left seat ----

void PlayerPG_3::PGAction(const ShowUserPG& pg) {
    const bool own = IsOwnSeat();
    const int slot = LiveMeld(pg, Axis::Y, 3 * boneWith + boneSpace, true);
    if (!own) {
        // LiveMeld has already removed these hidden tiles; the hand is shifted to make up for
        // them, at 21 each by default: 42 for a pung, 63 for a new kong. An added kong uses just
        // the drawn tile, so nothing is made up.
        const int removed = pg.way == kMeldPung ? 2 : (pg.way == kMeldExposedKong || pg.way == kMeldConcealedKong) ? 3 : 0;
        MoveHand(Axis::Y, handBoneWith * static_cast<float>(removed));
    }
    if (slot >= 0 && pg.way != kMeldAddedKong) {
        // Read after the move above so that both shifts add up: by default a pung on another
        // player's seat moves the hand by 42 + 13 = 55 in the first slot and by 42 + 39 = 81 in
        // the third.
        const float y = HandAxis(Axis::Y);
        SetHandAxis(Axis::Y, slot != 2 ? y + 3 * boneWith + boneSpace : y + 3 * boneWith + 2 * boneSpace + 25);
    }
    StartCoroutine(DelayMove());
}

void PlayerPG_3::ReloginPeng(const std::string& bone) {
    // Adds the meld step and the two hand tiles in one move, 13 + 42 = 55 by default, the same as
    // another player's live pung outside the third slot.
    if (ReloginMeld(bone, kPeng, Axis::Y, 3 * boneWith + boneSpace, false) >= 0)
        MoveHand(Axis::Y, 3 * boneWith + boneSpace + 2 * handBoneWith);
    StartCoroutine(DelayMove());
}

void PlayerPG_3::ReloginAnGang(const std::string& bone) {
    if (ReloginMeld(bone, kAnGang, Axis::Y, 3 * boneWith + boneSpace, false) >= 0)
        MoveHand(Axis::Y, 3 * boneWith + boneSpace + 3 * handBoneWith);
    StartCoroutine(DelayMove());
}

void PlayerPG_3::ReloginZiMoGang(const std::string& bone) {
    // A finished kong of this kind has also cost the hand three tiles, so the hand moves as far as
    // for a concealed one: 13 + 63 = 76 by default.
    if (ReloginMeld(bone, kZiMoGang, Axis::Y, 3 * boneWith + boneSpace, false) >= 0)
        MoveHand(Axis::Y, 3 * boneWith + boneSpace + 3 * handBoneWith);
    StartCoroutine(DelayMove());
}

Task PlayerPG_3::DelayMove() {
    co_await EndOfFrame();
    GameObject* slot = fetchRoot.get();
    GameObject* last = tiles::LastChild(handRoot.get());
    // This seat's drawn tile lines up with the last hand tile, not the first; with an empty hand
    // the slot stays where it is.
    if (!slot || !last) co_return;
    slot->SetPosition(last->position());
    slot->SetLocalPosition(slot->localPosition() + Vec3{-12, fetchRootOffset, 0});
}

}  // namespace mj
