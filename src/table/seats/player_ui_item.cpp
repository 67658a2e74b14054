/*
 * Fills a seat's name plate and keeps its head picture presentable while the real one loads.
 * SetInfo draws a plain avatar at once and starts LoadHead, which later replaces it through the
 * same ShowHead if the download succeeds. The buy-mouth line is built apart from its display, so
 * MaiZuiLine can be used without touching any text.
 */
#include "table/seats/player_ui_item.h"

#include "connection/startup/head_picture.h"
#include "platform/core/log.h"
#include "platform/data/resources.h"
#include "platform/data/texture.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"
#include "table/base/tile_util.h"

namespace mj {

void PlayerUIItem::Start() {
    GameObject* across = GameObject::FindInScene("PlayeMJ_node_2");
    go = Handle<GameObject>(across);
    if (!across || across->childCount() < 2) return;
    // In the seat that BuildSeat makes, the second child is the plate parent; below it come the
    // plate and then the plate's body, which is what gets moved. Without a plate there, nothing
    // changes.
    GameObject* second = across->GetChild(1);
    GameObject* first = tiles::FirstChild(second);
    GameObject* element = tiles::FirstChild(first);
    if (!element) return;
    Vec3 p = element->localPosition();
    p.y = -50;
    element->SetLocalPosition(p);
}

void PlayerUIItem::SetInfo(const std::string& name, int /*coin*/, const std::string& headID) {
    if (Text* t = playerName.get()) t->SetText(name);
    if (Text* t = playerNameP.get()) t->SetText(name);
    // Kept for LoadHead, which finishes after this call has returned.
    name_ = name;
    // The plain avatar until the picture comes.
    ShowHead(playerHead.get(), name, nullptr);
    ShowHead(playerHeadP.get(), name, nullptr);
    StartCoroutine(LoadHead(headID));
}

void PlayerUIItem::SetZhuangIcon(bool active) {
    if (GameObject* icon = zhuangIcon.get()) icon->SetActive(active);
}

void PlayerUIItem::SetTingIcon(bool active) {
    if (GameObject* icon = tingIcon.get()) icon->SetActive(active);
}

// Entries without a value, with an unknown item or with the value "0" are dropped: "0=1;3=0;4=2"
// gives "幺鸡X1  五头X2  ".
std::string PlayerUIItem::MaiZuiLine(const std::string& info) const {
    std::string line;
    for (const std::string& entry : tiles::Split(info, ';', false)) {
        auto parts = tiles::Split(entry, '=', false);
        if (parts.size() < 2) continue;
        auto item = tiles::ParseInt(parts[0]);
        if (!item || *item < 0 || *item >= static_cast<int>(maizuiStr.size()) || *item > 9) continue;
        if (parts[1] == "0") continue;
        line += maizuiStr[*item] + "X" + parts[1] + "  ";
    }
    return line;
}

void PlayerUIItem::MaiZui(const std::string& info) {
    std::string line = MaiZuiLine(info);
    if (Text* t = maizuiTitle.get()) t->SetText("买嘴");
    if (Text* t = allMaizui.get()) t->SetText(line);
}

// Takes the URL by value because the coroutine outlives the caller's string. A failed download
// returns early and leaves the avatar in place.
Task PlayerUIItem::LoadHead(std::string headUrl) {
    Result<std::shared_ptr<Texture>> texture = Error{"not fetched"};
    co_await FetchHeadPicture(std::move(headUrl), &texture);
    if (!texture) {
        Log::Warning("fail to download head image");
        co_return;
    }
    ShowHead(playerHead.get(), name_, texture.value());
    ShowHead(playerHeadP.get(), name_, texture.value());
}

std::string PlayerUIItem::Initial(const std::string& name) {
    if (name.empty()) return {};
    const auto lead = static_cast<unsigned char>(name[0]);
    // The lead byte tells the length of the sequence: 庄 starts with 0xE5, whose high four bits are
    // 0xE, so three bytes are taken. An invalid lead byte counts as one.
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (n > name.size()) n = name.size();
    for (std::size_t i = 1; i < n; ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) return name.substr(0, 1);
    }
    return name.substr(0, n);
}

Color PlayerUIItem::AvatarColor(const std::string& name) {
    static const Color kDiscs[] = {Color::Rgb(0x3E7CB1), Color::Rgb(0xC0604A), Color::Rgb(0x5C8F4E),
                                   Color::Rgb(0x8A63B8), Color::Rgb(0xC08A2E), Color::Rgb(0x3C9A9A)};
    // FNV-1a over the bytes; the unsigned product wraps by design. An empty name keeps the start
    // value, and 2166136261 % 6 = 1 picks the second colour.
    unsigned hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return kDiscs[hash % (sizeof(kDiscs) / sizeof(kDiscs[0]))];
}

void PlayerUIItem::ShowHead(RawImage* head, const std::string& name, std::shared_ptr<Texture> picture) {
    if (!head) return;
    GameObject* slot = head->gameObject();
    GameObject* avatar = slot->Find("avatar");
    if (picture) {
        head->SetTexture(std::move(picture));
        head->SetColor(Color{1, 1, 1, 1});
        if (avatar) avatar->SetActive(false);
        return;
    }
    // No picture: the slot itself draws nothing, the disc and the initial stand in.
    head->SetTexture(nullptr);
    head->SetColor(Color{1, 1, 1, 0});
    const Vec2 size = slot->size();
    // The avatar is built once per slot; later calls reuse it and change only colour and initial.
    if (!avatar) {
        Image* disc = ui::Picture("avatar", slot, {0, 0}, size, Resources::LoadSprite("ui/circle"),
                                  Image::Type::Simple, false);
        const int font = size.y >= 56 ? ui::TypeScale::kTitle : ui::TypeScale::kBody;
        Text* t = ui::Label("Text", disc->gameObject(), {0, 1}, size, "", font, Color::Rgb(0xF7F1E1), true);
        // Keeps a "<" in a name from being read as markup.
        t->SetSupportRichText(false);
        t->raycastTarget = false;
        avatar = disc->gameObject();
    }
    avatar->SetActive(true);
    if (auto* disc = avatar->GetComponent<Image>()) disc->SetColor(AvatarColor(name));
    if (GameObject* label = avatar->Find("Text")) {
        if (auto* t = label->GetComponent<Text>()) t->SetText(Initial(name));
    }
}

}  // namespace mj
