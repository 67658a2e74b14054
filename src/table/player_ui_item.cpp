/*
 * Fills a player's name plate. Names, badges and the buy-mouth line are set at once, while the
 * head picture arrives later through the LoadHead coroutine. Each widget is checked before use, so
 * a plate without one of them still shows the rest.
 */
#include "table/player_ui_item.h"

#include "connection/head_picture.h"
#include "platform/log.h"
#include "platform/texture.h"
#include "table/tile_util.h"

namespace mj {

void PlayerUIItem::Start() {
    GameObject* across = GameObject::FindInScene("PlayeMJ_node_2");
    go = Handle<GameObject>(across);
    // GetChild(1) below needs at least two children.
    if (!across || across->childCount() < 2) return;
    GameObject* second = across->GetChild(1);
    GameObject* first = tiles::FirstChild(second);
    GameObject* element = tiles::FirstChild(first);
    if (!element) return;
    Vec3 p = element->localPosition();
    // Only y changes; x and z keep their values.
    p.y = -50;
    element->SetLocalPosition(p);
}

void PlayerUIItem::SetInfo(const std::string& name, int /*coin*/, const std::string& headID) {
    if (Text* t = playerName.get()) t->SetText(name);
    if (Text* t = playerNameP.get()) t->SetText(name);
    StartCoroutine(LoadHead(headID));
}

void PlayerUIItem::SetZhuangIcon(bool active) {
    if (GameObject* icon = zhuangIcon.get()) icon->SetActive(active);
}

void PlayerUIItem::SetTingIcon(bool active) {
    if (GameObject* icon = tingIcon.get()) icon->SetActive(active);
}

std::string PlayerUIItem::MaiZuiLine(const std::string& info) const {
    std::string line;
    // "0=2;3=0;4=1" gives "幺鸡X2  五头X1  ": entry 3 is left out for its zero, and the two spaces
    // after the last item stay.
    for (const std::string& entry : tiles::Split(info, ';', false)) {
        auto parts = tiles::Split(entry, '=', false);
        if (parts.size() < 2) continue;
        auto item = tiles::ParseInt(parts[0]);
        // Numbers above 9 are dropped even if maizuiStr is given more names.
        if (!item || *item < 0 || *item >= static_cast<int>(maizuiStr.size()) || *item > 9) continue;
        if (parts[1] == "0") continue;
        line += maizuiStr[*item] + "X" + parts[1] + "  ";
    }
    return line;
}

void PlayerUIItem::MaiZui(const std::string& info) {
    std::string line = MaiZuiLine(info);
    // The title is set even when the line comes out empty.
    if (Text* t = maizuiTitle.get()) t->SetText("买嘴");
    if (Text* t = allMaizui.get()) t->SetText(line);
}

// The URL is taken by value, because the coroutine can outlive the caller's string.
Task PlayerUIItem::LoadHead(std::string headUrl) {
    // Starts as an error, so a fetch that stores nothing counts as failed and the old picture
    // stays.
    Result<std::shared_ptr<Texture>> texture = Error{"not fetched"};
    co_await FetchHeadPicture(std::move(headUrl), &texture);
    if (!texture) {
        Log::Warning("fail to download head image");
        co_return;
    }
    // Looked up after the wait, so a widget removed during the download is skipped.
    if (RawImage* head = playerHead.get()) head->SetTexture(texture.value());
    if (RawImage* head = playerHeadP.get()) head->SetTexture(texture.value());
}

}  // namespace mj
