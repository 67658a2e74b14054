// PlayerPG and its side-seat variants: a seat's melds (pung, exposed, concealed and added kongs), live and on re-login.
#pragma once

#include <string>
#include <vector>

#include "connection/records/table_messages.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"

namespace mj {

// Meld kinds of "ShowUserPG".
enum MeldWay { kMeldExposedKong = 2, kMeldPung = 3, kMeldConcealedKong = 4, kMeldAddedKong = 5 };

// The base lays melds along x (own seat 0 and the seat across, 2). A pung
// slot holds three tiles; a kong slot five: three tiles, a spacer (a copy
// with its picture off that only takes a cell) and the fourth tile.
class PlayerPG : public Component {
public:
    Handle<GameObject> gangFX;
    Handle<GameObject> chiFX;
    Handle<GameObject> tingFX;
    Handle<GameObject> huFX;
    std::vector<Handle<GameObject>> pgRoots;  // meld slots in filling order
    Handle<GameObject> handRoot;
    Handle<GameObject> cardPrefab;      // face tile
    Handle<GameObject> cardbackPrefab;  // face-down tile, copies named "push_mj_back(Clone)"
    Handle<GameObject> fetchRoot;
    float boneWith = 4;
    float boneSpace = 1;

    static constexpr const char* kBackCopyName = "push_mj_back(Clone)";

    virtual void ReloginPeng(const std::string& bone);
    virtual void ReloginAnGang(const std::string& bone);
    virtual void ReloginZiMoGang(const std::string& bone);
    virtual void ClearPGCard();
    virtual void PGAction(const ShowUserPG& pg);
    virtual void DeleteFetchCard(const ShowUserPG& pg);
    virtual void DeleteOutCard();
    virtual void DeleteHandCard(const ShowUserPG& pg);
    virtual void DeleteHandCardTwoCard(const ShowUserPG& pg);
    virtual void CreatFourCard(const ShowUserPG& pg, GameObject* parent);
    virtual void CreatFourCardBack(GameObject* parent);

    void ReloginCreatFourCard(GameObject* parent, const std::string& bone);
    void ReloginCreatFourCardBack(GameObject* parent);
    // Moves every tile of the drawn-tile slot into the hand row, in order.
    void FetchCardToHand();

    // Index of the first empty slot, or -1.
    int FreeSlot() const;

protected:
    enum class Axis { X, Y };
    // Moves the first empty slot by `step` per filled slot before it; -1 when none is empty.
    int PlaceFreeSlot(Axis axis, float step);
    // Whether this seat is the own seat / belongs to the own player.
    bool IsOwnSeat() const;
    bool IsOwner() const;
    // Other seats: the face-down tiles a meld takes (the first `hand` hand tiles, and the drawn tile).
    void TakeHidden(int hand, bool drawn);
    // Removes up to `n` hand tiles named `code`.
    void DeleteNamed(int code, int n);
    GameObject* AddTile(GameObject* slot, const std::string& code, bool faceDown);
    void AddSpacer(GameObject* slot, const std::string& code, bool faceDown);
    void Effect(const Handle<GameObject>& fx);
    void Voice(const char* method);
    void MoveHand(Axis axis, float by);
    void SetHandAxis(Axis axis, float value);
    float HandAxis(Axis axis) const;
    // Every meld kind up to the free slot: the removals, effect and voice. Returns the slot or -1.
    int LiveMeld(const ShowUserPG& pg, Axis axis, float slotStep, bool sideSeat);
    void AddedKong(const ShowUserPG& pg);
    // A re-login meld of `kind` ("peng", "angang", "zimogang") in the next slot; returns the slot or -1.
    int ReloginMeld(const std::string& bone, int kind, Axis axis, float slotStep, bool ownerFace);
};

// Right seat (1): melds along y; the drawn-tile slot follows after each meld.
class PlayerPG_1 : public PlayerPG {
public:
    float fetchRootOffset = 80;

    void ReloginPeng(const std::string& bone) override;
    void ReloginAnGang(const std::string& bone) override;
    void ReloginZiMoGang(const std::string& bone) override;
    void PGAction(const ShowUserPG& pg) override;
    Task DelayMove();
};

// Left seat (3): melds along y with its own spacing.
class PlayerPG_3 : public PlayerPG {
public:
    float handBoneWith = 21;  // step of one face-down hand tile
    float fetchRootOffset = -160;

    void ReloginPeng(const std::string& bone) override;
    void ReloginAnGang(const std::string& bone) override;
    void ReloginZiMoGang(const std::string& bone) override;
    void PGAction(const ShowUserPG& pg) override;
    Task DelayMove();
};

}  // namespace mj
