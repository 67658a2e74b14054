// PlayBackNode: a replay seat's view: deals, draws, discards, melds and wins from recorded steps, every hand face up.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/core/vec.h"

namespace mj {

class PlaybackManager;
class PlayerNode;

class PlayBackNode : public Component {
public:
    Handle<GameObject> handCardPrefab;  // a face hand tile
    Handle<GameObject> handCardRoot;    // the hand row
    Handle<GameObject> fetchRoot;       // the drawn-tile slot (grid layout)
    Handle<GameObject> outCardPrefab;   // the pending discard
    Handle<GameObject> outRoot;         // the pending-discard slot
    Handle<GameObject> tableRoot1, tableRoot2;    // discard rows (seat 2: first and second row; else normal and two-player)
    Handle<GameObject> flowerRoot1, flowerRoot2;  // flower rows: normal and two-player
    Handle<GameObject> cardPrefab;      // a face tile for draws, and for melds without meldCardPrefab
    Handle<GameObject> meldCardPrefab;  // a face tile for melds (the seat's meld cell)
    Handle<GameObject> cardShadow;      // the tile that flies during a draw
    Handle<GameObject> tableCardPrefab; // a row tile
    Vec3 shadowPosition;
    Handle<GameObject> pengFX, gangFX;
    std::vector<Handle<GameObject>> pgRoots;  // meld roots, in order
    float boneWith = 50;
    float boneSpace = 10;
    bool doublePos = true;  // melds and the hand shift along x (else y)
    Handle<GameObject> cardbackPrefab;
    bool moveHandRoot = true;
    Handle<GameObject> hufx, huFinal;
    Handle<PlaybackManager> manager;  // the replay this seat belongs to

    void Start() override;

    PlayerNode* node() const;

    void InitHandCard(const std::string& bones);
    void FetchBone(const std::string& code);
    virtual void OutBone(const std::string& code);
    void PG(int seat, int way, const std::string& code);
    void Win(int huway);

    // Moves this seat's pending discard into its rows (by its display number).
    virtual void OutToTable(int seat);
    void OutToTable1(int seat);
    void OutToTable2(int seat);
    virtual void PGAction(int way, const std::string& code);
    virtual void CreatFourCard(const std::string& code, GameObject* parent);
    virtual void CreatFourCardBack(GameObject* parent);
    void SortCard();
    void ShowHu();
    void DestroyHandCard(const std::string& code);

    bool HasPending() const;
    int PendingCode() const;
    // Removes the pending discard, if any (the marker stays with the replay).
    void DropPending();

private:
    PlaybackManager* Manager() const;
    GameObject* DiscardRow(int seat);
    void MoveToRow(const char* prefix, int seat);
    void ClearMeldTiles(const std::string& code, int n);
    void ShiftHand(bool alongX);
    void Effect(const Handle<GameObject>& fx);
    const Handle<GameObject>& MeldFace() const { return meldCardPrefab ? meldCardPrefab : cardPrefab; }
    Task SortLater();
    Task ShowHuLater();
};

}  // namespace mj
