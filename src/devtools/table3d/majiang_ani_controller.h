// MajiangAniController: the 3D table's tiles: the 136 copies, the four walls, the deal, draws and discards.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/task.h"

namespace mj {

class GameObject;
class MaJiang;
class PlayerOutGrid;

class MajiangAniController : public Component {
public:
    static MajiangAniController* _instance;

    static constexpr int kTileCount = 136;
    static constexpr float kHandStep = 0.4f;  // spacing of hand positions

    GameObject* majiangPrefab = nullptr;
    GameObject* tableRoot = nullptr;
    std::vector<GameObject*> majiangList;     // index = position in the wall ring
    std::vector<MaJiang*> majiangScriptList;  // same order
    std::vector<GameObject*> directions;      // the four wall roots
    int majiangLen = 17;
    int majiangHeight = 2;
    float lenScale = 1;
    float heightScale = 1;
    std::vector<GameObject*> playerPositionList;  // hand roots by seat, 0 = own ("player_0")
    std::vector<std::string> playerCards;         // own hand faces by hand position
    int fromMajiangIndex = 0;
    int fromPlayerIndex = 0;
    GameObject* lastDirTransform = nullptr;
    int dirIndex = 0;
    std::vector<PlayerOutGrid*> outGrid;  // by seat
    PlayerOutGrid* currentPlayOutGrid = nullptr;
    GameObject* currentPlayOutCard = nullptr;
    int player_getcard = 0;
    int player_insertIndex = 0;
    float dealDelayTime = 0.3f;
    std::string sendCardStr;
    std::vector<GameObject*> playerPushRoots;
    std::vector<GameObject*> pushCards;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void SortMajiang();
    void HideAllCard();
    void Deal();
    Task DealMajiang();
    GameObject* GetCard();
    void PlayerGetCard();
    void PlayerGetCard(int player, int insertIndex);
    void PlayOut(PlayerOutGrid* outgrid, GameObject* card);
    void PlayOut();
    void UpdateCards(PlayerOutGrid* outgrid);
    void PlayPush() {}
    void OpenBao(int /*index*/) {}
    // True from the deal's first block until its last tile is placed.
    bool Dealing() const { return dealing_; }

private:
    // Puts a dealt tile at hand position x of the seat.
    void GiveTile(int seat, GameObject* tile, float x, int handPosition, bool animate);
    GameObject* Hand(int seat) const;
    void StopDeal();
    TaskId deal_;
    bool dealing_ = false;
    int drawsAfterDeal_ = 0;  // draws asked for while the deal runs: made when it ends
};

}  // namespace mj
