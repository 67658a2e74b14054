/*
 * Models tiles as shared objects that move between a player's lists: hand, groups and discards. A
 * tile's type decides which of its value fields counts, and ToString, IsSameCard and SpriteIndex
 * all switch on it. Moving a tile passes the same pointer on, so a caller can still find that very
 * tile later among others with the same face.
 */
#include "devtools/snapshot/mahjong_card.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace mj {

MahjongCard::MahjongCard(MahjongType type, int n) : cardType(type), number(n) {
    // SpriteIndex relies on this range: a suit number of 10 would run into the next suit's
    // sprites.
    if (n < 1 || n > 9) throw std::invalid_argument("数字必须1-9");
}

MahjongCard::MahjongCard(FengCard wind) : cardType(MahjongType::Feng), fengCard(wind) {}

MahjongCard::MahjongCard(JianCard dragon) : cardType(MahjongType::Jian), jianCard(dragon) {}

std::string MahjongCard::ToString() const {
    switch (cardType) {
        case MahjongType::Wan: return std::to_string(number) + "w";
        case MahjongType::Tong: return std::to_string(number) + "b";
        case MahjongType::Tiao: return std::to_string(number) + "t";
        case MahjongType::Feng:
            return fengCard == FengCard::Dong ? "1f" : fengCard == FengCard::Nan ? "2f" : fengCard == FengCard::Xi ? "3f" : "4f";
        case MahjongType::Jian: return jianCard == JianCard::Zhong ? "1j" : jianCard == JianCard::Fa ? "2j" : "3j";
    }
    return "未知牌";
}

bool MahjongCard::IsSameCard(const MahjongCard& other) const {
    if (cardType != other.cardType) return false;
    // Only the field that belongs to the type is compared, since the others just hold their
    // defaults; the default case covers the three suits.
    switch (cardType) {
        case MahjongType::Feng: return fengCard == other.fengCard;
        case MahjongType::Jian: return jianCard == other.jianCard;
        default: return number == other.number;
    }
}

int MahjongCard::SpriteIndex() const {
    switch (cardType) {
        case MahjongType::Wan: return number - 1;
        // Each suit takes nine places, so 1b is 9 and 9b is 17, and the next suit starts with 1t
        // at 18.
        case MahjongType::Tong: return number + 8;
        case MahjongType::Tiao: return number + 17;
        case MahjongType::Feng: return 27 + static_cast<int>(fengCard);
        case MahjongType::Jian: return 31 + static_cast<int>(jianCard);
    }
    return 0;
}

CardPtr MahjongPlayer::RandomDiscardCard() {
    if (handCards.empty()) return nullptr;
    // The draw is used directly as an index, so the upper bound is exclusive.
    int k = Random::Range(0, static_cast<int>(handCards.size()));
    CardPtr card = handCards[k];
    handCards.erase(handCards.begin() + k);
    discardCards.push_back(card);
    return card;
}

std::optional<std::vector<CardPtr>> MahjongPlayer::TakeSameCardsFromHand(const MahjongCard& target, int takeCount) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < handCards.size() && static_cast<int>(at.size()) < takeCount; ++i) {
        if (handCards[i]->IsSameCard(target)) at.push_back(i);
    }
    // Nothing has been erased up to here, which is what leaves the hand untouched on failure.
    if (static_cast<int>(at.size()) < takeCount) return std::nullopt;
    std::vector<CardPtr> taken;
    for (std::size_t i : at) taken.push_back(handCards[i]);
    // Erasing from the back keeps the remaining indices valid: with matches at 2 and 5, removing 2
    // first would shift the other one to 4.
    for (auto it = at.rbegin(); it != at.rend(); ++it) handCards.erase(handCards.begin() + static_cast<long>(*it));
    return taken;
}

namespace {
std::string Join(const std::vector<CardPtr>& cards, const char* sep) {
    std::string s;
    for (std::size_t i = 0; i < cards.size(); ++i) s += (i ? sep : "") + cards[i]->ToString();
    return s;
}
}  // namespace

void MahjongPlayer::PrintPlayerInfo() const {
    Log::Info("===== 玩家" + std::to_string(playerId + 1) + " 牌面信息 =====");
    Log::Info("手牌数量：" + std::to_string(handCards.size()) + " → " + Join(handCards, "、"));
    std::string groups;
    for (std::size_t g = 0; g < pengGangCards.size(); ++g) {
        groups += (g ? " | " : "") + std::to_string(pengGangCards[g].size()) + "张(" + Join(pengGangCards[g], "、") + ")";
    }
    Log::Info("碰杠组数：" + std::to_string(pengGangCards.size()) + " → " + groups);
    Log::Info("废牌数量：" + std::to_string(discardCards.size()) + " → " + Join(discardCards, "、"));
    Log::Info("=====================================");
}

}  // namespace mj
