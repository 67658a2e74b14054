/*
 * Generates numbered random tables, each as a label file and a picture. Update paces the work and
 * calls TotalFunc, which deals a fresh table, simulates some rounds and then saves, lays out and
 * captures the result. Tiles are shared pointers that only move between the wall, hands, groups
 * and discards, so their total stays the same from deal to picture. The static totalNum names both
 * outputs and advances only after TotalFunc returns without stopping. A failed write or low disk
 * space sets stopped, which Update tests before anything else.
 */
#include "devtools/snapshot/mahjong_table_manager.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "devtools/snapshot/scene_screenshot.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "table/base/tile_util.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"

namespace mj {

const std::vector<std::string>& MahjongTableManager::Prefixes() {
    static const std::vector<std::string> p{"Awesome", "Brave",  "Clever", "Daring", "Epic",   "Fierce",  "Giant",
                                            "Heroic",  "Mighty", "Noble",  "Silent", "Swift",  "Wise",    "Zen",
                                            "Cosmic",  "Pixel",  "Neon",   "Shadow", "Star",   "Thunder", "Iron",
                                            "Golden",  "Mystic", "Lucky",  "Happy"};
    return p;
}

const std::vector<std::string>& MahjongTableManager::Nouns() {
    static const std::vector<std::string> n{"Tiger",  "Dragon", "Phoenix", "Wolf",   "Eagle",  "Shark",
                                            "Panther", "Lion",  "Viper",   "Hawk",   "Bear",   "Raven",
                                            "Fox",    "Knight", "Wizard",  "Samurai", "Ninja", "Pirate",
                                            "Viking", "Robot",  "Alien",   "Ghost",  "Jedi",   "Cyber"};
    return n;
}

void MahjongTableManager::Start() {
    if (seed != 0) {
        // A nonzero seed is meant for repeatable tables: the shuffle, names, colours, round count
        // and claims all draw from Random.
        Random::Seed(seed);
    } else {
        Random::SeedFromClock();
    }
    for (auto& h : playerNodes) {
        // Runs once, before the first table calls ResetAllRootPosition on the same seats.
        if (PlayerNode* seat = h.get()) seat->SaveOldPosition();
    }
    // InitMahjongTable draws an index from 0 to 100, so at least 101 colours must exist. Colours
    // already present are kept, and only the missing places are filled from a gradient.
    while (images.size() < 101) {
        float k = static_cast<float>(images.size()) / 101.0f;
        images.push_back(Color{0.35f + 0.6f * k, 0.8f - 0.5f * k, 0.45f + 0.4f * (1 - k), 1});
    }
}

void MahjongTableManager::Update() {
    if (stopped || totalNum > kLastTable) return;
    // timeOut starts at -2, so the first table waits about 2.75 s of frame time and later ones
    // about 0.75 s. Reaching the interval only adds time; the table itself is made on the next
    // Update.
    if (timeOut < kInterval) {
        timeOut += Time::deltaTime();
        return;
    }
    std::error_code ec;
    auto space = std::filesystem::space(Application::persistentDataPath(), ec);
    // When the free space cannot be read, ec is set and the run goes on; a full disk would then
    // show up as a failed write.
    if (!ec && space.available < kMinFreeBytes) {
        Log::Error("snapshots stopped: the disk is nearly full");
        stopped = true;
        return;
    }
    TotalFunc();
    // A stop leaves totalNum on the table that failed.
    if (stopped) return;
    timeOut = 0;
    ++totalNum;
}

std::string MahjongTableManager::GenerateRandomUsername() {
    const auto& p = Prefixes();
    const auto& n = Nouns();
    // Each call draws both words independently, so two seats can get the same name.
    return p[Random::Range(0, static_cast<int>(p.size()))] + n[Random::Range(0, static_cast<int>(n.size()))];
}

// Builds the ordered wall: 3 suits x 9 numbers x 4 copies is 108, plus 16 winds and 12 dragons
// makes 136, the value of totalCardCount. Each copy is its own object, because claimed tiles are
// later removed by pointer.
std::vector<CardPtr> MahjongTableManager::GenerateAllMahjongCards() {
    std::vector<CardPtr> wall;
    for (MahjongType t : {MahjongType::Tong, MahjongType::Tiao, MahjongType::Wan}) {
        for (int n = 1; n <= 9; ++n) {
            for (int c = 0; c < 4; ++c) wall.push_back(std::make_shared<MahjongCard>(t, n));
        }
    }
    for (FengCard f : {FengCard::Dong, FengCard::Nan, FengCard::Xi, FengCard::Bei}) {
        for (int c = 0; c < 4; ++c) wall.push_back(std::make_shared<MahjongCard>(f));
    }
    for (JianCard j : {JianCard::Zhong, JianCard::Fa, JianCard::Bai}) {
        for (int c = 0; c < 4; ++c) wall.push_back(std::make_shared<MahjongCard>(j));
    }
    return wall;
}

void MahjongTableManager::ShuffleCards(std::vector<CardPtr>& cardList) {
    // Fisher-Yates from the back: position k - 1 swaps with one drawn from 0 to k - 1, itself
    // included, and is then final. Lists of zero or one tile skip the loop.
    for (int k = static_cast<int>(cardList.size()); k >= 2; --k) {
        int j = Random::Range(0, k);
        std::swap(cardList[k - 1], cardList[j]);
    }
}

void MahjongTableManager::DealInitialCards() {
    // Tiles go out one per seat and pass, from the front of the wall: 13 x 4 is 52, which leaves
    // 84 of 136.
    for (int pass = 0; pass < 13; ++pass) {
        for (auto& p : players) {
            if (cardMountain.empty()) return;
            p.handCards.push_back(cardMountain.front());
            cardMountain.erase(cardMountain.begin());
        }
    }
}

void MahjongTableManager::InitMahjongTable() {
    for (int i = 0; i < 4; ++i) {
        if (i < static_cast<int>(heads.size())) {
            if (Image* h = heads[i].get()) h->SetColor(images[Random::Range(0, 101)]);
        }
        if (i < static_cast<int>(names.size())) {
            if (Text* t = names[i].get()) t->SetText(GenerateRandomUsername());
        }
    }
    // The upper bound is exclusive, so 12 to 16 rounds, drawn anew for each table over any value
    // set before. At one tile per seat and round that takes 48 to 64 of the 84 tiles left after
    // the deal.
    simulateRoundCount = Random::Range(12, 17);
    for (auto& h : playerNodes) {
        if (PlayerNode* seat = h.get()) {
            seat->ClearAllCard();
            seat->ResetAllRootPosition();
        }
    }
    // The old players go before the new deal; without this, tiles of the previous table would be
    // counted and labelled again.
    players.clear();
    for (int i = 0; i < 4; ++i) players.emplace_back(i);
    cardMountain = GenerateAllMahjongCards();
    ShuffleCards(cardMountain);
    DealInitialCards();
    Log::Info("初始发牌完成 → 牌山剩余：" + std::to_string(cardMountain.size()) + " 张");
}

// Lets q claim the discard with two or three matching hand tiles. Failing the probability draw or
// holding fewer than two matches changes nothing. The claimed tile moves from outPlayer's discards
// into the new group, so no tile is lost or doubled.
void MahjongTableManager::TryTriggerPengGang(MahjongPlayer& q, const CardPtr& discard, MahjongPlayer& outPlayer) {
    if (Random::value() > pengGangProbability) return;
    int same = 0;
    for (const auto& c : q.handCards) same += c->IsSameCard(*discard) ? 1 : 0;
    if (same < 2) return;
    // Two matches can only make a group of three; with three matches, an even draw decides between
    // a group of three and one of four.
    int take = same == 2 ? 2 : (Random::value() > 0.5f ? 3 : 2);
    auto taken = q.TakeSameCardsFromHand(*discard, take);
    if (!taken) return;
    taken->push_back(discard);
    q.pengGangCards.push_back(*taken);
    // Compares pointers, so an earlier discard with the same face stays. The argument must not
    // refer to an element of this very list, since erasing would change it while it is still used
    // below; SimulateMahjongGame passes its own local copy.
    std::erase(outPlayer.discardCards, discard);
    Log::Info("玩家" + std::to_string(q.playerId + 1) + " 触发" + (take == 2 ? "碰" : "杠") + " → " +
              std::to_string(taken->size()) + "张" + discard->ToString());
    // From 13 hand tiles, a group of three takes 2 and this discard 1, leaving 10. A group of four
    // takes 3 and also leaves 10, so it needs no discard. The tile thrown here is not offered to
    // the seats.
    if (take == 2) q.RandomDiscardCard();
}

void MahjongTableManager::SimulateMahjongGame() {
    for (int round = 0; round < simulateRoundCount; ++round) {
        for (auto& p : players) {
            if (cardMountain.empty()) {
                Log::Info("牌山已空，对局结束");
                return;
            }
            p.handCards.push_back(cardMountain.front());
            cardMountain.erase(cardMountain.begin());
            // The hand has just received a tile, so drawing and discarding leaves its size as it
            // was.
            CardPtr discard = p.RandomDiscardCard();
            if (!discard) continue;
            for (auto& q : players) {
                // Once claimed the discard is gone from the discards: nobody else may take it.
                if (std::find(p.discardCards.begin(), p.discardCards.end(), discard) == p.discardCards.end()) break;
                TryTriggerPengGang(q, discard, p);
            }
        }
    }
}

void MahjongTableManager::TotalFunc() {
    InitMahjongTable();
    SimulateMahjongGame();
    // The first seat with a group gets one extra tile, so the table shows a hand that has just
    // drawn, for example 11 tiles beside one group. This comes before the summary so that label
    // and picture both include it.
    for (auto& p : players) {
        if (!p.pengGangCards.empty() && !cardMountain.empty()) {
            p.handCards.push_back(cardMountain.front());
            cardMountain.erase(cardMountain.begin());
            break;
        }
    }
    if (!PrintTableSummary()) stopped = true;
}

int MahjongTableManager::CountedTiles() const {
    // Gives 136 after every completed step of a table, because tiles only change lists, and 0
    // before the first deal.
    int n = static_cast<int>(cardMountain.size());
    for (const auto& p : players) {
        n += static_cast<int>(p.handCards.size() + p.discardCards.size());
        for (const auto& g : p.pengGangCards) n += static_cast<int>(g.size());
    }
    return n;
}

// Writes one object per player, with tiles as short texts such as "5w". The ordered JSON type
// keeps the keys in the order they are set here. playerId counts from 0, while the log messages
// show it plus one. Lists start as arrays, so an empty one is written as [] and not as null.
Status MahjongTableManager::SaveAsPlainText(const std::vector<MahjongPlayer>& allPlayers, const std::string& filePath) {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    auto texts = [](const std::vector<CardPtr>& cards) {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (const auto& c : cards) a.push_back(c->ToString());
        return a;
    };
    for (const auto& p : allPlayers) {
        nlohmann::ordered_json o;
        o["playerId"] = p.playerId;
        o["handCards"] = texts(p.handCards);
        nlohmann::ordered_json groups = nlohmann::ordered_json::array();
        for (const auto& g : p.pengGangCards) groups.push_back(texts(g));
        o["pengGangCards"] = groups;
        o["discardCards"] = texts(p.discardCards);
        all.push_back(o);
    }
    return Files::WriteText(filePath, all.dump(2));
}

void MahjongTableManager::LayOut() {
    for (std::size_t i = 0; i < players.size() && i < playerNodes.size(); ++i) {
        PlayerNode* seat = playerNodes[i].get();
        if (!seat) continue;
        const MahjongPlayer& p = players[i];
        GameObject* hand = seat->handCardRoot.get();
        for (const auto& c : p.handCards) {
            // The own seat shows faces; the others keep their backs.
            tiles::Make(seat->handCardPrefab.get(), hand, i == 0 ? std::to_string(c->TileCode()) : std::string());
        }
        auto* out = seat->GetComponent<PlayerOutBone>();
        GameObject* row = seat->tableRoots.empty() ? nullptr : seat->tableRoots[0].get();
        for (const auto& c : p.discardCards) {
            if (out) tiles::Make(out->tableCardPrefab.get(), row, std::to_string(c->TileCode()));
        }
        // Seat 1's reversing layout turns itself off after each pass: lay the new row out.
        if (row) tiles::SetRowLayout(row, true);
        Log::Info("player.playerId" + std::to_string(i));
        Log::Info("player.pengGangCards" + std::to_string(p.pengGangCards.size()));
        auto* pg = seat->GetComponent<PlayerPG>();
        if (!pg) continue;
        for (std::size_t k = 0; k < p.pengGangCards.size() && k < pg->pgRoots.size(); ++k) {
            GameObject* slot = pg->pgRoots[k].get();
            const auto& group = p.pengGangCards[k];
            // Every tile of a group has the same face, so the first one's code serves for all.
            // Groups hold three or four tiles, so front is valid.
            const std::string code = std::to_string(group.front()->TileCode());
            // Three tiles, a place holder, and the fourth of a kong.
            for (int t = 0; t < 5; ++t) {
                GameObject* tile = tiles::Make(pg->cardPrefab.get(), slot, code);
                // Five tiles are made for either size: a group of three shows places 0, 1 and 2, a
                // group of four shows 0, 1, 2 and 4. Hidden ones stay active as objects; only
                // their image and children are turned off.
                const bool hidden = t == 3 || (t == 4 && group.size() < 4);
                if (tile && hidden) {
                    if (auto* img = tile->GetComponent<Image>()) img->SetEnabled(false);
                    for (GameObject* c : tile->Children()) c->SetActive(false);
                }
            }
        }
    }
}

bool MahjongTableManager::PrintTableSummary() {
    Log::Info("\n============= 全局牌桌汇总 =============");
    const std::string folder = Files::Join(Application::persistentDataPath(), "Json");
    std::error_code ec;
    // An error here is not reported on its own; a folder that could not be made shows up as the
    // failed write just below.
    std::filesystem::create_directories(folder, ec);
    Status saved = SaveAsPlainText(players, Files::Join(folder, std::to_string(totalNum) + ".txt"));
    if (!saved) {
        Log::Error("snapshots stopped: the label file was not written: " + saved.error());
        // Returning before the layout and the capture means that no picture is requested for a
        // table without a label.
        return false;
    }
    int handTotal = 0, meldTotal = 0, discardTotal = 0;
    for (const auto& p : players) {
        p.PrintPlayerInfo();
        handTotal += static_cast<int>(p.handCards.size());
        for (const auto& g : p.pengGangCards) meldTotal += static_cast<int>(g.size());
        discardTotal += static_cast<int>(p.discardCards.size());
    }
    LayOut();
    if (SceneScreenshot* shot = screenshot.get()) {
        // The capture ends after this call has returned, so the callback holds a handle and checks
        // that the manager still exists. By then totalNum may already have moved on to the next
        // table.
        Handle<MahjongTableManager> self(this);
        shot->CaptureFullScreen([self](const Status& s) {
            if (s) return;
            Log::Error("snapshots stopped: the picture was not written: " + s.error());
            if (MahjongTableManager* m = self.get()) m->stopped = true;
        });
    }
    const int wall = static_cast<int>(cardMountain.size());
    Log::Info("全局数据校验 → 手牌总数：" + std::to_string(handTotal) + " | 碰杠总数：" + std::to_string(meldTotal) +
              " | 废牌总数：" + std::to_string(discardTotal) + " | 牌山剩余：" + std::to_string(wall));
    // Twelve rounds without a claim give 52 in hands, 48 discards, 0 in groups and 36 in the wall,
    // which makes 136. A mismatch is only logged and does not change the return value.
    const int sum = handTotal + meldTotal + discardTotal + wall;
    Log::Info("总牌数：" + std::to_string(sum) + " / " + std::to_string(totalCardCount) + " → " +
              (sum == totalCardCount ? "✅ 数据守恒" : "❌ 数据错误"));
    Log::Info("=======================================");
    return true;
}

}  // namespace mj
