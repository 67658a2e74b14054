// The snapshot generator's own tile model: MahjongCard (one physical tile) and MahjongPlayer (a seat's tiles).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mj {

enum class MahjongType { Wan = 0, Tong = 1, Tiao = 2, Feng = 3, Jian = 4 };
enum class FengCard { Dong = 0, Nan = 1, Xi = 2, Bei = 3 };
enum class JianCard { Zhong = 0, Fa = 1, Bai = 2 };

// Tiles are compared by identity when removed from a list; IsSameCard compares their faces.
class MahjongCard {
public:
    // A suit tile; throws std::invalid_argument "数字必须1-9" outside 1-9.
    MahjongCard(MahjongType type, int number);
    explicit MahjongCard(FengCard wind);
    explicit MahjongCard(JianCard dragon);

    MahjongType cardType;
    int number = 0;
    FengCard fengCard = FengCard::Dong;
    JianCard jianCard = JianCard::Zhong;

    // "5w", "1b", "7t"; winds "1f".."4f"; dragons "1j".."3j".
    std::string ToString() const;
    bool IsSameCard(const MahjongCard& other) const;
    // Position in the tile sprite list: 万 0-8, 筒 9-17, 条 18-26, winds 27-30, dragons 31-33.
    int SpriteIndex() const;
    // The live table's tile code of the same face (the sprite index + 1).
    int TileCode() const { return SpriteIndex() + 1; }
};

using CardPtr = std::shared_ptr<MahjongCard>;

class MahjongPlayer {
public:
    explicit MahjongPlayer(int id) : playerId(id) {}
    int playerId;
    std::vector<CardPtr> handCards;
    std::vector<std::vector<CardPtr>> pengGangCards;
    std::vector<CardPtr> discardCards;

    // Discards a uniformly chosen hand tile; nothing when the hand is empty.
    CardPtr RandomDiscardCard();
    // Removes the first `takeCount` hand tiles equal to `target`; nothing (hand untouched) when fewer are there.
    std::optional<std::vector<CardPtr>> TakeSameCardsFromHand(const MahjongCard& target, int takeCount);
    void PrintPlayerInfo() const;
};

}  // namespace mj
