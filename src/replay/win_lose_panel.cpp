/*
 * Fetches the score board of one recorded game and fills one row per player. ShowePanel hides the
 * rows and starts Load, which parses the answer and passes each record to the WinLoseItem at the
 * same index. UpdatePanel then writes the texts and starts its own picture download. Panel and
 * rows each keep a generation_ counter, raised at each start, so a coroutine that resumes after a
 * newer start drops its result.
 */
#include "replay/win_lose_panel.h"

#include <span>

#include "connection/startup/head_picture.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/data/texture.h"
#include "platform/net/url.h"
#include "platform/data/wire.h"
#include "shared/const_info.h"
#include "table/base/tile_util.h"

namespace mj {

// ---- WinLoseItem ----

void WinLoseItem::UpdatePanel(const WinLoseItemUnit& unit) {
    // The digits before the first '_' of "room" are the rule set: "4_888" gives 4. Without a bar,
    // or with something else before it, roomway is 0. It must be set before MaiZui runs at the
    // end, since that picks its names by it.
    const std::string room = unit.room.value_or("");
    const std::size_t bar = room.find('_');
    roomway = 0;
    if (bar != std::string::npos) {
        auto way = tiles::ParseInt(room.substr(0, bar));
        roomway = way ? *way : 0;
    }
    if (Text* t = dirText.get()) t->SetText(unit.dir >= 0 && unit.dir < 4 ? dirs[unit.dir] : std::string());
    if (Text* t = nameText.get()) {
        // Nicknames are typed by players, so markup in them is shown as plain characters instead
        // of being applied.
        t->SetSupportRichText(false);
        t->SetText(unit.nickname.value_or(""));
    }
    if (Text* t = scoreText.get()) t->SetText(std::to_string(unit.score));
    StartCoroutine(LoadHead(unit.head.value_or(""), ++generation_));
    if (Text* t = zuiText.get()) t->SetText(MaiZui(unit.mouthscore.value_or("")));
}

Task WinLoseItem::LoadHead(std::string url, int generation) {
    if (url.empty()) co_return;
    Result<std::shared_ptr<Texture>> texture = Error{};
    co_await FetchHeadPicture(std::move(url), &texture);
    if (generation != generation_) co_return;  // the row shows another player now
    if (!texture) {
        Log::Warning("fail to download head image");
        co_return;
    }
    if (RawImage* image = headImage.get()) {
        image->SetTexture(texture.value());
        // The texture is multiplied by the image's colour, so opaque white shows the picture
        // unchanged whatever tint or transparency the image had.
        image->SetColor(Color{1, 1, 1, 1});
    }
}

// Each entry is "index=count", or for rule set 4 an index with the score in the third field. With
// roomway 0, "0=2;3=1" gives "幺鸡X2  断幺X1" plus trailing blanks; with roomway 4, "1=0=5" gives
// "点炮:5".
std::string WinLoseItem::MaiZui(const std::string& info) const {
    if (info.empty()) return {};
    std::vector<std::string> entries = tiles::Split(info, ';', false);
    // Rule set 4 has its own entry names, and the score in the third field.
    const bool zhuang = roomway == 4;
    const std::span<const std::string> names = zhuang ? std::span<const std::string>(sjzhuangStr)
                                                      : std::span<const std::string>(maizuiStr);
    const char* sep = zhuang ? ":" : "X";
    const std::size_t field = zhuang ? 2 : 1;
    std::string line;
    // The name comes from the index inside the entry, not from its place in the list, so entries
    // may arrive in any order or with gaps. No more entries are read than there are names.
    for (std::size_t i = 0; i < entries.size() && i < names.size(); ++i) {
        auto f = tiles::Split(entries[i], '=', false);
        auto k = f.empty() ? std::nullopt : tiles::ParseInt(f[0]);
        if (!k || *k < 0 || *k >= static_cast<int>(names.size())) continue;
        // A missing field shows as "0" rather than dropping the entry.
        line += names[*k] + sep + (f.size() > field ? f[field] : std::string("0")) + "  ";
    }
    return line + "  ";
}

// ---- WinLosePanel ----

void WinLosePanel::Awake() {
    if (!_instance) _instance = this;
}

void WinLosePanel::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void WinLosePanel::ShowePanel(const std::string& gameno) {
    if (GameObject* p = panel.get()) p->SetActive(true);
    // Rows are hidden before the request, so a failed download or a board with fewer players
    // leaves no row of the game shown before.
    for (auto& item : items) {
        if (WinLoseItem* i = item.get()) i->gameObject()->SetActive(false);
    }
    StartCoroutine(Load(gameno, ++generation_));
}

Task WinLosePanel::Load(std::string gameno, int generation) {
    auto request = HttpClient::GetAsync(ConstInfo::historyGameBoard() + PercentEncode(gameno));
    co_await request->Wait();
    // Checked before the result is looked at, so an outdated request neither fills rows nor logs
    // its failure.
    if (generation != generation_) co_return;  // reopened for another game meanwhile
    if (!request->ok()) {
        Log::Warning("historyGameBoard" + request->error());
        co_return;
    }
    auto rows = wire::ParseLenientArray<WinLoseItemUnit>(request->text());
    if (!rows) {
        Log::Warning(rows.error());
        co_return;
    }
    // Bounded by both sizes: records beyond the available rows are ignored, and rows beyond the
    // records stay hidden as ShowePanel left them.
    for (std::size_t i = 0; i < rows.value().size() && i < items.size(); ++i) {
        WinLoseItem* item = items[i].get();
        if (!item) continue;
        item->gameObject()->SetActive(true);
        item->UpdatePanel(rows.value()[i]);
    }
}

}  // namespace mj
