// MahjongTableManager: the random-table snapshot generator: builds, simulates, lays out, labels and pictures one table every 0.75 s.
//
// Label files go to <data>/Json/<n>.txt and pictures to <data>/Screenshots/<n>.png.
// It stops for good after table 10000, when a write fails, or when the data
// folder's disk has less than kMinFreeBytes free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devtools/snapshot/mahjong_card.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace mj {

class PlayerNode;
class SceneScreenshot;

class MahjongTableManager : public Component {
public:
    static constexpr int kLastTable = 10000;
    static constexpr float kInterval = 0.75f;
    static constexpr std::uintmax_t kMinFreeBytes = std::uintmax_t{64} << 20;
    inline static int totalNum = 0;
    static const std::vector<std::string>& Prefixes();
    static const std::vector<std::string>& Nouns();

    int simulateRoundCount = 12;
    float pengGangProbability = 0.2f;
    std::vector<Handle<PlayerNode>> playerNodes;  // the four seats, display order
    Handle<SceneScreenshot> screenshot;
    std::vector<Handle<Image>> heads;
    std::vector<Color> images;  // avatar colours, at least 101
    std::vector<Handle<Text>> names;
    std::vector<MahjongPlayer> players;
    std::vector<CardPtr> cardMountain;  // front = next tile
    int totalCardCount = 136;
    float timeOut = -2;
    std::uint64_t seed = 0;  // 0: seeded from the clock
    bool stopped = false;

    void Start() override;
    void Update() override;

    void TotalFunc();
    void InitMahjongTable();
    void SimulateMahjongGame();
    // Lays the table out, writes its label file and asks for its picture; false when the label could not be written.
    bool PrintTableSummary();
    static std::vector<CardPtr> GenerateAllMahjongCards();
    static void ShuffleCards(std::vector<CardPtr>& cardList);
    void DealInitialCards();
    void TryTriggerPengGang(MahjongPlayer& player, const CardPtr& drawCard, MahjongPlayer& outPlayer);
    static std::string GenerateRandomUsername();
    static Status SaveAsPlainText(const std::vector<MahjongPlayer>& allPlayers, const std::string& filePath);
    // Every tile on the table and in the wall.
    int CountedTiles() const;

private:
    void LayOut();
};

}  // namespace mj
