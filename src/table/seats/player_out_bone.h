// PlayerOutBone and its seat variants: the big newest discard, the discard rows and the flower row of a seat.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace mj {

// Seats 0 and 3 use the base; seat 1 PlayerOutBone1, seat 2 PlayerOutBone2.
class PlayerOutBone : public Component {
public:
    int card = 0;  // not used
    // Seats with a player; 2 selects the two-player rows.
    static int playerNum;
    Handle<GameObject> handRoot;           // not used
    Handle<GameObject> flowerCardPrefab;   // its first child is the face that is scaled
    Handle<GameObject> outCardPrefab;      // the big newest discard
    Handle<GameObject> tableCardPrefab;    // a tile of a discard row
    Handle<GameObject> outRoot;            // spot of the big newest discard
    Handle<GameObject> tableRoot;          // discard row
    Handle<GameObject> flowerRoot;         // flower row
    Handle<GameObject> twoPlayerTableRoot;
    Handle<GameObject> twoPlayerFlowerRoot;
    int bone = 0;      // code of the seat's newest discard, set before OutCard
    int bonelen = 0;   // written with the discard, not read here
    bool grab = false; // written with the discard, not read here

    // Shows the discard `bone`: the drawn tile joins the hand, then a flower
    // goes to the flower row, any other tile is spoken and shown big.
    virtual void OutCard();
    // Moves the big newest discard, if any, into the seat's discard row.
    virtual void OutToTable();
    // Re-login: rebuilds the discard and flower rows from "="-joined codes.
    void InitTableBones(const std::string& oldBones);
    // Empties the discard and flower rows.
    void ClearTableCard();

    // Whether `code` goes to the flower row under rule set `way`.
    static bool IsFlower(int code, int way);
    static bool IsFlower(int code);  // under OnlineGameInfo::way
    // Seats "PlayeMJ_node_0".."3" of the scene whose player uid is not 0.
    static int CountSeatedPlayers();
    // The same count among the seats of `seat`'s table.
    static int CountSeatedBeside(const GameObject* seat);

protected:
    // The row a live discard goes to (the two-player row with two players).
    virtual GameObject* DiscardRow() const;
    GameObject* FlowerRow() const;
    // A table tile faced `code` appended to `row`, with the newest-discard marker.
    GameObject* AppendTableTile(GameObject* row, int code, bool mark);
    GameObject* AppendFlower(int code, float faceScale);
    // Rows of a variant beyond the base's four, emptied with them.
    virtual void ClearExtraRows() {}
};

// Right seat: rows with LayOoutGroupPlayer1, kept in discard order while a tile is added.
class PlayerOutBone1 : public PlayerOutBone {
public:
    void OutToTable() override;
};

// Seat across: a second row once the first holds 13; no two-player rows.
class PlayerOutBone2 : public PlayerOutBone {
public:
    Handle<GameObject> tableRoot2;  // second discard row
    static constexpr int kFirstRowTiles = 13;

    void OutToTable() override;

protected:
    GameObject* DiscardRow() const override;
    void ClearExtraRows() override;
};

}  // namespace mj
