/*
 * Turns a throw text into a picture that flies between two seats, then a burst where it lands.
 * ShowAni runs on the thrower's component, finds the target seat's own component for the landing
 * point and starts Burst. Burst waits out the flight, hides the picture and shows a copy of the
 * matching effect for a while. It holds handles across its waits, since an object may be destroyed
 * meanwhile.
 */
#include "table/chat/player_play_item_ani.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "platform/ui/tween.h"
#include "table/base/tile_util.h"
#include "table/seats/player_node.h"

namespace mj {

void PlayerPlayItemAni::ShowAni(const std::string& msg) {
    std::vector<std::string> parts = tiles::Split(msg, 'a', false);
    // "a0a2a5" gives the pieces 0, 2 and 5: thrower, target and item.
    if (parts.size() != 3 || parts[0] == parts[1]) return;
    auto item = tiles::ParseInt(parts[2]);
    if (!item || *item < 0 || *item >= static_cast<int>(sprites.size())) {
        Log::Warning("thrown item " + parts[2] + " has no picture; not shown");
        return;
    }
    GameObject* from = startPos.get();
    if (!from) return;
    // The text names the target by pos, but aniImages goes by display order, so the matching
    // seat's index picks the picture.
    std::vector<PlayerNode*> seats = PlayerNode::SeatsInDisplayOrder();
    for (std::size_t i = 0; i < seats.size() && i < aniImages.size(); ++i) {
        PlayerNode* seat = seats[i];
        if (!seat || std::to_string(seat->pos) != parts[1]) continue;
        auto* target = seat->gameObject()->GetComponentInChildren<PlayerPlayItemAni>(true);
        Image* picture = aniImages[i].get();
        if (!target || !target->startPos || !picture) continue;
        picture->SetSprite(sprites[*item]);
        picture->gameObject()->SetSize(flightSize);
        // The pictures are reused between throws; with too short a colour list, the last tint
        // stays.
        if (*item < static_cast<int>(itemColors.size())) picture->SetColor(itemColors[*item]);
        if (*item < static_cast<int>(itemGlyphs.size())) {
            if (Text* glyph = picture->gameObject()->GetComponentInChildren<Text>(true)) glyph->SetText(itemGlyphs[*item]);
        }
        GameObject* flying = picture->gameObject();
        flying->SetPosition(from->position());
        flying->SetActive(true);
        Tweens::Move(flying, target->startPos->position(), kFlightSeconds);
        StartCoroutine(Burst(Handle<Image>(picture), *item, target->startPos));
    }
}

Task PlayerPlayItemAni::Burst(Handle<Image> picture, int item, Handle<GameObject> target) {
    co_await WaitForSeconds(kFlightSeconds);
    // Hidden before the effect is looked up, so the picture goes away even when there is no effect
    // to play.
    if (Image* p = picture.get()) p->gameObject()->SetActive(false);
    GameObject* at = target.get();
    std::vector<PlayerNode*> seats = PlayerNode::SeatsInDisplayOrder();
    GameObject* parent = !seats.empty() && seats[0] ? seats[0]->gameObject()->parent() : nullptr;
    const std::string name = "itemAni" + std::to_string(item);
    GameObject* effect = nullptr;
    for (const auto& t : effectTemplates) {
        if (t && t->name() == name) effect = t.get();
    }
    if (!at || !effect) {
        Log::Warning("no effect " + name);
        co_return;
    }
    GameObject* copy = Instantiate(effect, parent, at->position());
    copy->SetLocalScale({1, 1, 1});
    copy->SetActive(true);
    Handle<GameObject> burst(copy);
    co_await WaitForSeconds(kBurstSeconds);
    if (GameObject* b = burst.get()) Destroy(b);
}

}  // namespace mj
