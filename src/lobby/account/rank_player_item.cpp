/*
 * Fills one row of a top list: the place appears as a medal or as a number, name and score are
 * written, and the head picture arrives later through a coroutine. Each widget is tested before
 * use, so a row that lacks one still gets the rest.
 */
#include "lobby/account/rank_player_item.h"

#include "connection/startup/head_picture.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace mj {

void RankPlayerItem::InitUI(int rank, const RankListItem& item) {
    Log::Info("这是第几个" + std::to_string(rank));
    Image* medal = rankImage.get();
    Text* place = rankText.get();
    // Rank 2 with its sprite set shows the third medal; rank 3, or rank 0 without a sprite, shows
    // rank + 1, so "4" or "1". Both branches switch both widgets, so a refilled row keeps nothing
    // of its former look.
    if (rank >= 0 && rank < 3 && rankTopSprites[static_cast<std::size_t>(rank)]) {
        if (medal) {
            medal->SetSprite(rankTopSprites[static_cast<std::size_t>(rank)]);
            medal->SetNativeSize();
            medal->gameObject()->SetActive(true);
        }
        if (place) place->gameObject()->SetActive(false);
    } else {
        if (medal) medal->gameObject()->SetActive(false);
        if (place) {
            place->gameObject()->SetActive(true);
            place->SetText(std::to_string(rank + 1));
        }
    }
    if (Text* t = uname.get()) t->SetText(item.name.value_or(""));
    if (Text* t = sum.get()) t->SetText(std::to_string(item.sum));
    headurl = item.head.value_or("");
    // Names stay out of the log.
    Log::Info("积分：" + std::to_string(item.sum));
    if (!headurl.empty()) StartCoroutine(LoadHead(headurl));
}

Task RankPlayerItem::LoadHead(std::string url) {
    Log::Info("头像加载的地址：" + url);
    Result<std::shared_ptr<Texture>> texture = Error{};
    co_await FetchHeadPicture(std::move(url), &texture, kHeadPictureSide);
    if (!texture) {
        Log::Warning("头像加载失败的原因：" + texture.error());
        co_return;
    }
    // Looked up after the wait, since the picture object may have gone meanwhile.
    if (RawImage* picture = head.get()) picture->SetTexture(texture.value());
}

}  // namespace mj
